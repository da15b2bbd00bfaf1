/*
 * Picks a film file at each click and hands it to the film panel, which then shows itself. The
 * choice is made fresh in ChosenFile, so it follows the launch parameter and the language of that
 * moment. Awake hides the object where needed and connects the click and the language change,
 * which OnDestroy undoes.
 */
#include "menus/InfoVideoButton.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PullUrlParameters.h"
#include "localization/Localization.h"
#include "menus/VideoFileNames.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

void InfoVideoButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("disgustingVideoName", disgustingVideoName);
    v.Field("neutralVideoName", neutralVideoName);
    v.Field("videoPlayer", videoPlayer);
    v.Field("thisButton", thisButton);
}

void InfoVideoButton::Awake() {
    const auto* module = Game::Scripts::V2::LevelManager::Instance()->selectedModule;
    // Hiding does not end Awake: the listeners below are still connected.
    if (!module || !module->ShowSafeFoodHandlingVideo) gameObject()->SetActive(false);
    if (thisButton.IsEmpty()) thisButton = GetComponent<engine::ui::Button>();
    click_.Listen(thisButton.Get(), [this] { OnClick(); });
    // The language event can outlive this button, so its handler goes through a weak handle.
    engine::Ref<InfoVideoButton> self = this;
    languageId_ = Orv::Localization::onLanguageChanged().Add([self] {
        if (InfoVideoButton* b = self.Get()) b->OnLanguageChanged();
    });
}

void InfoVideoButton::OnDestroy() {
    click_.Remove();
    Orv::Localization::onLanguageChanged().Remove(languageId_);
}

std::string InfoVideoButton::ChosenFile() const {
    const std::optional<std::string> tu = Game::Scripts::V2::PullUrlParameters::Instance()->Get("tu");
    if (tu) return *tu == "2" ? disgustingVideoName : neutralVideoName;
    return VideoFileNames::LocalizedInfoVideo(disgustingVideoName, Orv::Localization::language());
}

void InfoVideoButton::OnClick() {
    if (InfoVideoPlayer* player = videoPlayer.Get()) {
        player->SetVideoURL(ChosenFile());
        player->DisplayVideoPlayer();
    }
    QEventManager::instance().Raise(ClickFoodInformationVideo{});
}

// The next click sets the file again through ChosenFile, so with "tu" present the film set here
// does not decide what that click plays.
void InfoVideoButton::OnLanguageChanged() {
    if (InfoVideoPlayer* player = videoPlayer.Get())
        player->SetVideoURL(
            VideoFileNames::LocalizedInfoVideo(disgustingVideoName, Orv::Localization::language()));
}
