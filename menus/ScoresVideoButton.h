#pragma once
// Plays the scores film of the reminder arm the game was launched with ("r": "110"
// "Reminders1.mp4", "202" "Reminders2.mp4", any other "NormalReminders.mp4"); without "r" the
// button hides.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/ButtonListener.h"
#include "menus/InfoVideoPlayer.h"

class ScoresVideoButton : public engine::Component {
public:
    engine::Ref<InfoVideoPlayer> videoPlayer;
    std::string videoAdress;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();

    ButtonListener click_;
};
