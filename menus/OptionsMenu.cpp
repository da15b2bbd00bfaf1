/*
 * Drives the options panel from button clicks and the Escape key. Start wires the buttons to their
 * methods and leaves the panel closed on its main page. From then on shown_ tells Update and
 * ShowPage whether the panel counts as open; it flips when a show or hide begins, not when the
 * slide ends, so Escape already works during opening and is ignored during closing. Page changes
 * go through ShowPage, and both directions of movement go through Animate.
 */
#include "menus/OptionsMenu.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/FocusRing.h"
#include "localization/Localization.h"
#include "menus/AccessibilityOptions.h"

namespace {

// An unset reference is skipped, so a layout may leave the object out.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

// Usable again; from the keyboard it takes the selection back.
void EnableOptionButton(const engine::Ref<engine::ui::Button>& option) {
    engine::ui::Button* b = option.Get();
    if (!b) return;
    b->SetInteractable(true);
    if (engine::ui::FocusRing::shown()) b->Select();
}

}  // namespace

void OptionsMenu::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("fadedBackground", fadedBackground);
    v.Field("optionsMenuBackground", optionsMenuBackground);
    v.Field("optionButton", optionButton);
    v.Field("topPanelText", topPanelText);
    v.Field("openOptionsButton", openOptionsButton);
    v.Field("mainIngameMenu", mainIngameMenu);
    v.Field("audioMenu", audioMenu);
    v.Field("mainMenuButton", mainMenuButton);
    v.Field("infoVideoButton", infoVideoButton);
    v.Field("audioButton", audioButton);
    v.Field("backButton", backButton);
    v.Field("closingButton", closingButton);
    v.Field("infoVideoPlayer", infoVideoPlayer);
    v.Field("accessibilityButton", accessibilityButton);
    v.Field("accessibilityMenu", accessibilityMenu);
    v.Field("textSizeButton", textSizeButton);
    v.Field("textSizeValue", textSizeValue);
    v.Field("reducedMotionButton", reducedMotionButton);
    v.Field("reducedMotionValue", reducedMotionValue);
}

void OptionsMenu::Start() {
    open_.Listen(openOptionsButton.Get(), [this] { ShowOptionsMenu(); });
    mainMenu_.Listen(mainMenuButton.Get(), [this] { LoadMainMenu(); });
    audio_.Listen(audioButton.Get(), [this] { ShowAudioPage(); });
    back_.Listen(backButton.Get(), [this] { ShowMainPage(); });
    close_.Listen(closingButton.Get(), [this] { HideOptionsMenu(); });
    infoVideo_.Listen(infoVideoButton.Get(), [this] { ShowInfoVideo(); });
    accessibility_.Listen(accessibilityButton.Get(), [this] { ShowAccessibilityPage(); });
    textSize_.Listen(textSizeButton.Get(), [this] { StepTextSize(); });
    reducedMotion_.Listen(reducedMotionButton.Get(), [this] { SwitchReducedMotion(); });
    // shown_ is still false here, so the ShowMainPage call below sets up the pages without moving
    // the keyboard selection.
    SetPanelInteractable(false);
    ShowMainPage();
}

void OptionsMenu::Update() {
    if (!shown_ || !engine::Input::GetKeyDown("Escape")) return;
    engine::SceneObject* main = mainIngameMenu.Get();
    // Without a main page in the layout there is nothing to go back to, and Escape closes the
    // panel at once.
    if (main && !main->activeSelf())
        ShowMainPage();
    else
        HideOptionsMenu();
}

void OptionsMenu::OnDestroy() {
    // Each click handler captures this, so none may stay attached once the component is gone.
    for (ButtonListener* l : {&open_, &mainMenu_, &audio_, &back_, &close_, &infoVideo_, &accessibility_,
                              &textSize_, &reducedMotion_})
        l->Remove();
    fade_.Kill();
    slide_.Kill();
}

void OptionsMenu::ShowMainPage() {
    ShowPage(mainIngameMenu.Get(), "");
}

void OptionsMenu::ShowAudioPage() {
    ShowPage(audioMenu.Get(), std::string(kAudioTitle));
}

void OptionsMenu::ShowAccessibilityPage() {
    ShowPage(accessibilityMenu.Get(),
             Orv::Localization::GetLocalizedText("id_AccessibilityTitle", "ACCESSIBILITY"));
    // Read afresh each time the page opens, since AccessibilityOptions holds the values and this
    // component keeps no copy.
    ShowAccessibilityValues();
}

void OptionsMenu::StepTextSize() {
    AccessibilityOptions::SetTextScale(
        AccessibilityOptions::NextTextScale(AccessibilityOptions::TextScale()));
    ShowAccessibilityValues();
}

void OptionsMenu::SwitchReducedMotion() {
    AccessibilityOptions::SetReducedMotion(!AccessibilityOptions::ReducedMotion());
    ShowAccessibilityValues();
}

void OptionsMenu::ShowAccessibilityValues() {
    if (engine::ui::Text* t = textSizeValue.Get())
        t->SetText(AccessibilityOptions::TextScaleLabel(AccessibilityOptions::TextScale()));
    if (engine::ui::Text* t = reducedMotionValue.Get())
        t->SetText(AccessibilityOptions::ReducedMotion()
                       ? Orv::Localization::GetLocalizedText("id_On", "On")
                       : Orv::Localization::GetLocalizedText("id_Off", "Off"));
}

// Pages are matched by object: the one equal to `page` becomes active and the others inactive, and
// the back button shows on every page but the main one. The main page passes an empty title, which
// clears the text left by a sub-page.
void OptionsMenu::ShowPage(engine::SceneObject* page, std::string title) {
    if (engine::ui::Text* t = topPanelText.Get()) t->SetText(std::move(title));
    if (engine::ui::Button* back = backButton.Get())
        back->gameObject()->SetActive(page != mainIngameMenu.Get());
    for (const auto* p : {&mainIngameMenu, &audioMenu, &accessibilityMenu}) SetActive(*p, p->Get() == page);
    // From the keyboard, the first control of the page takes the selection.
    if (!shown_ || !engine::ui::FocusRing::shown()) return;
    engine::ui::RectTransform* panel = optionsMenuBackground.Get();
    auto* focus = panel ? panel->gameObject()->GetComponent<engine::ui::FocusManager>() : nullptr;
    if (!focus || !page) return;
    // The panel's tab order may also hold controls that lie outside the page, so the first entry
    // found beneath the page's transform is taken.
    for (engine::ui::Selectable* s : focus->TabOrder())
        if (s->transform()->IsChildOf(page->transform())) {
            s->Select();
            return;
        }
}

void OptionsMenu::SetPanelInteractable(bool interactable) {
    if (engine::ui::RectTransform* panel = optionsMenuBackground.Get())
        if (auto* group = panel->gameObject()->GetComponent<engine::ui::CanvasGroup>())
            group->SetInteractable(interactable);
}

void OptionsMenu::ShowOptionsMenu() {
    // Must be set before ShowMainPage: ShowPage returns early while shown_ is false, and the
    // selection would then not move into the panel.
    shown_ = true;
    SetPanelInteractable(true);
    ShowMainPage();
    // This reference is separate from openOptionsButton, whose click opens the panel; the layout
    // decides whether both name the same button.
    if (engine::ui::Button* button = optionButton.Get()) button->SetInteractable(false);
    Animate(kBackgroundAlpha, kShownY, engine::Ease::OutCubic, false);
}

void OptionsMenu::HideOptionsMenu() {
    shown_ = false;
    SetPanelInteractable(false);
    Animate(0.0f, kHiddenY, engine::Ease::OutQuart, true);
}

void OptionsMenu::LoadMainMenu() {
    (void)engine::SceneManager::LoadSceneAsync(kStartMenuScene);
}

void OptionsMenu::ShowInfoVideo() {
    SetActive(infoVideoPlayer, true);
}

void OptionsMenu::Animate(float backgroundAlpha, float panelY, engine::Ease ease,
                          bool enableOptionButtonAtEnd) {
    // A new show or hide takes over from one still under way.
    fade_.Kill();
    // Without this, a hide interrupted by a new show would still reach its end and enable the
    // option button while the panel is open. The new slide starts from wherever the panel is and
    // takes the full time: hidden again at y = 200, it covers the 650 units to 850 in one second.
    slide_.Kill();
    if (engine::ui::Image* background = fadedBackground.Get()) {
        // Shown, it catches the pointer so that nothing behind the panel can be touched.
        background->raycastTarget = backgroundAlpha > 0.0f;
        // The pointer flag above changes at once, only the alpha takes time: on a hide the target
        // is 0, so clicks pass through while the background is still fading.
        fade_ = engine::Tweens::To(
                    *background, [](const engine::ui::Image& i) { return i.color.a; },
                    [](engine::ui::Image& i, float a) { i.color.a = a; }, backgroundAlpha, kSlideSeconds)
                    .SetEase(ease);
    }
    // Copied so that the completion callback holds its own reference and need not reach through
    // this component.
    engine::Ref<engine::ui::Button> option = optionButton;
    if (engine::ui::RectTransform* panel = optionsMenuBackground.Get()) {
        slide_ = engine::Tweens::To(
                     *panel, [](const engine::ui::RectTransform& r) { return r.anchoredPosition().y; },
                     [](engine::ui::RectTransform& r, float y) {
                         // Only y is animated; x is read again at every step, so a change to it
                         // during the slide is kept.
                         engine::Vector2 p = r.anchoredPosition();
                         p.y = y;
                         r.SetAnchoredPosition(p);
                     },
                     panelY, kSlideSeconds)
                     .SetEase(ease);
        if (enableOptionButtonAtEnd) slide_.OnComplete([option] { EnableOptionButton(option); });
    } else if (enableOptionButtonAtEnd) {
        // With no panel there is no slide to wait for, so the button is enabled immediately.
        EnableOptionButton(option);
    }
}
