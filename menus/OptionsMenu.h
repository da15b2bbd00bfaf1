#pragma once
// The options panel: a panel that slides down over a darkened background, with a main page (back
// to the start menu, the information video, the audio page) and an audio page. Buttons the layout
// leaves out are simply not offered (the start menu has no "main menu" button).
//
//   Show: the main page; the background fades to alpha 0.5 over 1 s (out-cubic) and catches the
//         pointer; the option button is disabled; the panel's anchored y goes to -300 over 1 s
//         (out-cubic).
//   Hide: the background fades to 0 over 1 s (out-quart) and lets the pointer through; the
//         panel's anchored y goes to 850 over 1 s (out-quart); then the option button is enabled.
//
// The accessibility page offers the text size (a button stepping through the sizes) and reduced
// motion (a button switching it on and off); see AccessibilityOptions.
//
// Keyboard: a canvas group on the panel keeps its controls out of reach (and out of Tab's way)
// while it is hidden. Escape leaves a sub-page for the main page, and the main page closes the
// panel. Opened or closed from the keyboard, the selection moves into the panel and back to the
// options button.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/ButtonListener.h"

class OptionsMenu : public engine::Component {
public:
    static constexpr std::string_view kStartMenuScene = "StartMenuScene";
    static constexpr std::string_view kAudioTitle = "AUDIO";
    static constexpr float kShownY = -300.0f;
    static constexpr float kHiddenY = 850.0f;
    static constexpr float kBackgroundAlpha = 0.5f;
    static constexpr float kSlideSeconds = 1.0f;

    engine::Ref<engine::ui::Image> fadedBackground;
    engine::Ref<engine::ui::RectTransform> optionsMenuBackground;
    engine::Ref<engine::ui::Button> optionButton;
    engine::Ref<engine::ui::Text> topPanelText;
    engine::Ref<engine::ui::Button> openOptionsButton;
    engine::Ref<engine::SceneObject> mainIngameMenu;
    engine::Ref<engine::SceneObject> audioMenu;
    engine::Ref<engine::ui::Button> mainMenuButton;
    engine::Ref<engine::ui::Button> infoVideoButton;
    engine::Ref<engine::ui::Button> audioButton;
    engine::Ref<engine::ui::Button> backButton;
    engine::Ref<engine::ui::Button> closingButton;
    // The information video player's object (its own type arrives with the videos).
    engine::Ref<engine::SceneObject> infoVideoPlayer;
    engine::Ref<engine::ui::Button> accessibilityButton;
    engine::Ref<engine::SceneObject> accessibilityMenu;
    engine::Ref<engine::ui::Button> textSizeButton;
    engine::Ref<engine::ui::Text> textSizeValue;
    engine::Ref<engine::ui::Button> reducedMotionButton;
    engine::Ref<engine::ui::Text> reducedMotionValue;

    void ShowMainPage();
    void ShowAudioPage();
    void ShowAccessibilityPage();
    void StepTextSize();
    void SwitchReducedMotion();
    bool isShown() const { return shown_; }
    void ShowOptionsMenu();
    void HideOptionsMenu();
    void LoadMainMenu();
    void ShowInfoVideo();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Animate(float backgroundAlpha, float panelY, engine::Ease ease, bool enableOptionButtonAtEnd);
    void ShowPage(engine::SceneObject* page, std::string title);
    void ShowAccessibilityValues();
    void SetPanelInteractable(bool interactable);

    ButtonListener open_, mainMenu_, audio_, back_, close_, infoVideo_, accessibility_, textSize_,
        reducedMotion_;
    bool shown_ = false;
    engine::Tween fade_;
    engine::Tween slide_;
};
