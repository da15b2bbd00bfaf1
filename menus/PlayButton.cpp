/*
 * Switches to the button's page like its base class, then may open a film over it before reporting
 * the click.
 */
#include "menus/PlayButton.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PullUrlParameters.h"
#include "localization/Localization.h"
#include "menus/VideoFileNames.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

void PlayButton::Fields(engine::FieldVisitor& v) {
    MenuChangeButton::Fields(v);
    v.Field("videoPlayer", videoPlayer);
}

void PlayButton::MenuButtonClick() {
    using Game::Scripts::V2::LevelManager;
    MenuChangeButton::MenuButtonClick();
    auto* levels = LevelManager::Instance();
    const auto* module = levels->selectedModule;
    InfoVideoPlayer* player = videoPlayer.Get();
    // Without a selected module or a player, or once the onboarding has been played, no film
    // opens.
    if (module && player && !levels->OnboardingPlayed()) {
        const std::optional<std::string> r = Game::Scripts::V2::PullUrlParameters::Instance()->Get("r");
        // The scores film comes first: with both flags set it plays if `r` is present, otherwise
        // the onboarding film does.
        if (module->ForceScoresVideo && r) {
            player->SetVideoURL(VideoFileNames::ScoresVideo(*r));
            player->OpenCanvasAndPlayVideo();
        } else if (module->ForceOnboarding) {
            player->SetVideoURL(VideoFileNames::LocalizedOnboarding(module->OnboardingVideoAddress,
                                                                    Orv::Localization::language()));
            player->OpenCanvasAndPlayVideo();
        }
    }
    // Raised for every click, with or without a film.
    QEventManager::instance().Raise(ClickLevelsButton{});
}
