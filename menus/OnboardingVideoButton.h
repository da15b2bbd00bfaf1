#pragma once
// Plays the onboarding film in the player's language: the selected module's
// OnboardingVideoAddress, or "Onboarding.mp4" where that is empty. The click marks the onboarding
// as seen (stored under the level manager's onboardingKey).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/ButtonListener.h"
#include "menus/InfoVideoPlayer.h"

class OnboardingVideoButton : public engine::Component {
public:
    engine::Ref<InfoVideoPlayer> videoPlayer;
    std::string onboardingVideoAddress;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();

    ButtonListener click_;
};
