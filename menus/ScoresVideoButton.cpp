/*
 * Picks a film address from the launch parameter at start and plays it through the referenced
 * player on a click; without the parameter the object is switched off and no address is set.
 */
#include "menus/ScoresVideoButton.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/level/PullUrlParameters.h"
#include "menus/VideoFileNames.h"

void ScoresVideoButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("videoPlayer", videoPlayer);
    v.Field("videoAdress", videoAdress);
}

void ScoresVideoButton::Awake() {
    click_.Listen(GetComponent<engine::ui::Button>(), [this] { OnClick(); });
}

void ScoresVideoButton::OnDestroy() {
    click_.Remove();
}

void ScoresVideoButton::Start() {
    const std::optional<std::string> r = Game::Scripts::V2::PullUrlParameters::Instance()->Get("r");
    if (!r) {
        gameObject()->SetActive(false);
        return;
    }
    videoAdress = VideoFileNames::ScoresVideo(*r);
    if (InfoVideoPlayer* player = videoPlayer.Get()) player->SetVideoURL(videoAdress);
}

void ScoresVideoButton::OnClick() {
    if (InfoVideoPlayer* player = videoPlayer.Get()) {
        // Set again before playing, so the right film opens even if the player was given another
        // address since Start.
        player->SetVideoURL(videoAdress);
        player->OpenCanvasAndPlayVideo();
    }
}
