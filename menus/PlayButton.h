#pragma once
// The start menu's play button: shows the level page (MenuChangeButton) and, before the first
// game, the film the module insists on: the scores film of "r" (ForceScoresVideo, when "r" is
// given) or else the onboarding film (ForceOnboarding), each only while the onboarding has not
// been seen. Every click raises ClickLevelsButton.
#include "engine/scene/Ref.h"
#include "menus/InfoVideoPlayer.h"
#include "menus/MenuChangeButton.h"

class PlayButton : public MenuChangeButton {
public:
    engine::Ref<InfoVideoPlayer> videoPlayer;

    void MenuButtonClick() override;
    void Fields(engine::FieldVisitor& visitor) override;
};
