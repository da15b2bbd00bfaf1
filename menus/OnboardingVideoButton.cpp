/*
 * Turns a click on its object's button into the onboarding film; the file is chosen once, in
 * Start, while the language is looked up anew at each click.
 */
#include "menus/OnboardingVideoButton.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/level/LevelManager.h"
#include "localization/Localization.h"
#include "menus/VideoFileNames.h"

void OnboardingVideoButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("videoPlayer", videoPlayer);
    v.Field("onboardingVideoAddress", onboardingVideoAddress);
}

void OnboardingVideoButton::Awake() {
    click_.Listen(GetComponent<engine::ui::Button>(), [this] { OnClick(); });
}

void OnboardingVideoButton::OnDestroy() {
    click_.Remove();
}

// Overwrites any address the layout gave. A module with an empty address is treated like no
// module.
void OnboardingVideoButton::Start() {
    const auto* module = Game::Scripts::V2::LevelManager::Instance()->selectedModule;
    onboardingVideoAddress = module && !module->OnboardingVideoAddress.empty()
                                 ? module->OnboardingVideoAddress
                                 : std::string(VideoFileNames::kDefaultOnboarding);
}

void OnboardingVideoButton::OnClick() {
    if (InfoVideoPlayer* player = videoPlayer.Get()) {
        player->SetVideoURL(
            VideoFileNames::LocalizedOnboarding(onboardingVideoAddress, Orv::Localization::language()));
        player->OpenCanvasAndPlayVideo();
    }
    // Outside the player check: the onboarding is marked as played even when videoPlayer is unset.
    Game::Scripts::V2::LevelManager::Instance()->SetOnboardingPlayed(true);
}
