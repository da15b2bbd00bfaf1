#include "menus/OptionsMenu.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/SceneTweens.h"

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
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
}

void OptionsMenu::Start() {
    open_.Listen(openOptionsButton.Get(), [this] { ShowOptionsMenu(); });
    mainMenu_.Listen(mainMenuButton.Get(), [this] { LoadMainMenu(); });
    audio_.Listen(audioButton.Get(), [this] { ShowAudioPage(); });
    back_.Listen(backButton.Get(), [this] { ShowMainPage(); });
    close_.Listen(closingButton.Get(), [this] { HideOptionsMenu(); });
    infoVideo_.Listen(infoVideoButton.Get(), [this] { ShowInfoVideo(); });
    ShowMainPage();
}

void OptionsMenu::OnDestroy() {
    for (ButtonListener* l : {&open_, &mainMenu_, &audio_, &back_, &close_, &infoVideo_}) l->Remove();
    fade_.Kill();
    slide_.Kill();
}

void OptionsMenu::ShowMainPage() {
    if (engine::ui::Text* title = topPanelText.Get()) title->SetText("");
    if (engine::ui::Button* back = backButton.Get()) back->gameObject()->SetActive(false);
    SetActive(mainIngameMenu, true);
    SetActive(audioMenu, false);
}

void OptionsMenu::ShowAudioPage() {
    if (engine::ui::Text* title = topPanelText.Get()) title->SetText(std::string(kAudioTitle));
    if (engine::ui::Button* back = backButton.Get()) back->gameObject()->SetActive(true);
    SetActive(mainIngameMenu, false);
    SetActive(audioMenu, true);
}

void OptionsMenu::ShowOptionsMenu() {
    ShowMainPage();
    if (engine::ui::Button* button = optionButton.Get()) button->SetInteractable(false);
    Animate(kBackgroundAlpha, kShownY, engine::Ease::OutCubic, false);
}

void OptionsMenu::HideOptionsMenu() {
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
    slide_.Kill();
    if (engine::ui::Image* background = fadedBackground.Get()) {
        // Shown, it catches the pointer so that nothing behind the panel can be touched.
        background->raycastTarget = backgroundAlpha > 0.0f;
        fade_ = engine::Tweens::To(
                    *background, [](const engine::ui::Image& i) { return i.color.a; },
                    [](engine::ui::Image& i, float a) { i.color.a = a; }, backgroundAlpha, kSlideSeconds)
                    .SetEase(ease);
    }
    engine::Ref<engine::ui::Button> option = optionButton;
    if (engine::ui::RectTransform* panel = optionsMenuBackground.Get()) {
        slide_ = engine::Tweens::To(
                     *panel, [](const engine::ui::RectTransform& r) { return r.anchoredPosition().y; },
                     [](engine::ui::RectTransform& r, float y) {
                         engine::Vector2 p = r.anchoredPosition();
                         p.y = y;
                         r.SetAnchoredPosition(p);
                     },
                     panelY, kSlideSeconds)
                     .SetEase(ease);
        if (enableOptionButtonAtEnd)
            slide_.OnComplete([option] {
                if (engine::ui::Button* b = option.Get()) b->SetInteractable(true);
            });
    } else if (enableOptionButtonAtEnd) {
        if (engine::ui::Button* b = option.Get()) b->SetInteractable(true);
    }
}
