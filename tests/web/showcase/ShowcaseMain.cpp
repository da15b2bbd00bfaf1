// web-showcase: the web backend's test page. Starts the web backend alone (no game) and shows the
// showcase scene, or the layout document named by the page's "scene" parameter. The browser tests
// drive it to check drawing, input, the stores and the page notifications without the game's
// scenes in the way.
#include <string>

#include "engine/backends/web/WebBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/web/showcase/DemoComponents.h"
#include "tests/web/showcase/FilmShowcase.h"
#include "tests/web/showcase/WebShowcase.h"

namespace {

// The value of one query parameter of the page's address (no decoding: scene names are plain).
std::string QueryValue(const std::string& url, const std::string& name) {
    auto query = url.find('?');
    if (query == std::string::npos) return {};
    auto end = url.find('#', query);
    std::string q = url.substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
    std::size_t start = 0;
    while (start <= q.size()) {
        auto amp = q.find('&', start);
        std::string part = q.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        auto eq = part.find('=');
        if (part.substr(0, eq) == name) return eq == std::string::npos ? std::string() : part.substr(eq + 1);
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return {};
}

}  // namespace

int main() {
    engine::RenderComponents::Register();
    engine::ComponentRegistry::Register<demo::Spinner>("Spinner");
    engine::ComponentRegistry::Register<demo::Follower>("Follower");
    engine::WebBackend::Run(engine::WebOptions{}, [] {
        // Both stores in use from the first frame: the browser tests reload the page and expect
        // the count and the device id to have survived.
        auto& settings = engine::KeyValueStore::Default();
        int launches = settings.GetInt("velmora-web.launches") + 1;
        settings.SetInt("velmora-web.launches", launches);
        settings.Save();
        engine::Log::Info("velmora-web: launch " + std::to_string(launches) + " on device " +
                          engine::Device::UniqueIdentifier());
        std::string film = QueryValue(engine::Application::AbsoluteURL(), "film");
        if (!film.empty()) {
            demo::FilmShowcase::Build(film);
            return;
        }
        std::string scene = QueryValue(engine::Application::AbsoluteURL(), "scene");
        if (scene.empty()) {
            demo::WebShowcase::Build();
            return;
        }
        auto& loaded = engine::SceneManager::LoadScene(scene);
        engine::Log::Info("velmora-web: loaded scene \"" + loaded.name() + "\"");
    });
    return 0;
}
