/*
 * Builds a new active scene with one canvas and one stretched object that carries both the film
 * player and the image showing its frames. Playback starts at the end of Build, once the address,
 * the loop handler and the image are in place.
 */
#include "tests/web/showcase/FilmShowcase.h"

#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayer.h"

namespace demo {

void FilmShowcase::Build(const std::string& file) {
    auto& scene = engine::SceneManager::CreateScene("FilmShowcase");
    engine::SceneManager::SetActiveScene(scene);
    auto* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->UpdateLayout();
    auto* screen = engine::ui::UIBuilder::CreateStretched("Screen", canvasObject->transform());
    auto* player = screen->gameObject()->AddComponent<engine::VideoPlayer>();
    player->audioGroup = "music";
    player->SetUrl(file);
    // The handler holds a Ref and looks it up at each loop point, so it does nothing once the
    // player is gone.
    player->loopPointReached.Add([ref = engine::Ref<engine::VideoPlayer>(player)] {
        if (auto* p = ref.Get()) p->Play();
    });
    auto* image = screen->gameObject()->AddComponent<engine::VideoImage>();
    image->videoPlayer = player;
    player->Play();
    engine::Log::Info("velmora-web: playing the film \"" + file + "\"");
}

}  // namespace demo
