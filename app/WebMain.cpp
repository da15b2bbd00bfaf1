// velmora-web: the game in the browser. The same start-up as the desktop game (GameStartup), with
// the page in place of the command line filling the same start-up configuration:
//   - the launch parameters are the page's query ("?m=165&r=110&pid=abc"; PullUrlParameters reads it);
//   - the platform and its keys come from the page's origin (WebPageConfiguration);
//   - "scene=NAME" opens another first scene, as --scene does ("Gallery" shows every widget);
//   - "signin=wp|anon|mturk|none" signs in that way in place of the settings' sign-in types, as
//     --signin does;
//   - "script=scripts/NAME.json" plays a packaged play script, as --script does (WebTestHooks).
#include <cstdlib>
#include <exception>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "app/GameStartup.h"
#include "app/StartupConfiguration.h"
#include "app/TraceHeader.h"
#include "app/WebPageConfiguration.h"
#include "app/WebTestHooks.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/async/Time.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaterResources.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "engine/replay/TraceRecorder.h"
#include "kitchen/level/PageAddressReader.h"

namespace {

using velmora::WebPageConfiguration;

// The keys of the platform that served the page. The page has no process environment: they take
// the place of VELMORA_API_KEY and VELMORA_POINTS_API_KEY, which the desktop game reads.
engine::Task<void> TakeKeysFrom(std::string origin) {
    engine::HttpRequest request;
    request.url = origin + WebPageConfiguration::kConfigPath;
    request.timeoutSeconds = 10.0;
    const std::string url = request.url;
    engine::HttpResponse answer = co_await engine::Http::Send(std::move(request));
    std::optional<WebPageConfiguration::Keys> keys;
    if (answer.IsSuccessStatus()) keys = WebPageConfiguration::ParseKeys(answer.body);
    if (!keys) {
        engine::Log::Warning(WebPageConfiguration::NoKeysWarning(url, answer));
        co_return;
    }
    if (!keys->apiKey.empty()) setenv("VELMORA_API_KEY", keys->apiKey.c_str(), 1);
    if (!keys->pointsApiKey.empty()) setenv("VELMORA_POINTS_API_KEY", keys->pointsApiKey.c_str(), 1);
}

engine::Task<void> StartGame() {
    const std::string page = engine::Application::AbsoluteURL();
    velmora::StartupConfiguration options;
    auto platform = WebPageConfiguration::ChoosePlatform(page);
    if (!platform.warning.empty()) engine::Log::Warning(platform.warning);
    if (platform.baseUrl) {
        options.platform = *platform.baseUrl;
        if (platform.sameOrigin) co_await TakeKeysFrom(*platform.baseUrl);
    }
    using Game::Scripts::V2::PageAddressReader;
    auto parameters = PageAddressReader::ReadQuery(PageAddressReader::QueryOf(page));
    if (auto scene = parameters.find("scene"); scene != parameters.end() && !scene->second.empty()) {
        options.scene = scene->second;
        options.sceneGiven = true;
    }
    auto signIn = WebPageConfiguration::ChooseSignIn(page);
    if (!signIn.warning.empty()) engine::Log::Warning(signIn.warning);
    options.signin = signIn.choice;

    velmora::GameStartup::Configure(options);
    // The page's run is traced like the desktop's, from here on (the data folder is known now).
    const std::uint32_t seed = std::random_device{}();
    engine::Random::SeedGlobal(seed);
    if (velmora::TraceHeader::TracingEnabled()) {
        auto facts = velmora::TraceHeader::Of(options, seed);
        for (auto& [key, value] : facts)
            if (key == "query") value = PageAddressReader::QueryOf(page);
        facts.emplace_back("startFrame", std::to_string(engine::Time::frameCount()));
        engine::TraceRecorder::Start(facts);
    }
    velmora::GameStartup::RegisterComponents();
    velmora::GameStartup::CreatePersistentSingletons(std::nullopt);
    const std::string first = velmora::GameStartup::FirstScene();
    // The preloaded package holds the sign-in screens; any other first scene waits for the rest.
    if (!engine::Resources::Exists("scenes/" + first)) {
        engine::LaterResources::Request();
        co_await engine::WaitUntil([] { return engine::LaterResources::Ready(); });
    }
    velmora::GameStartup::LoadFirstScene(first);
    velmora::WebTestHooks::MarkFirstScene();
    // The rest comes in the background while the player reads the first scene.
    engine::LaterResources::Request();
    engine::Log::Info("velmora-web: started \"" + first + "\"");
    if (auto script = parameters.find("script"); script != parameters.end()) {
        std::string problem = velmora::WebTestHooks::PlayResource(script->second);
        if (!problem.empty()) engine::Log::Error("velmora-web: " + problem);
    }
}

}  // namespace

int main() {
    // Everything the first scene does not need is in resources.data (see app/CMakeLists.txt).
    engine::WebBackend::ExpectPackage("resources.data", "resources.json");
    engine::WebBackend::Run(engine::BackendOptions{}, [] {
        // Runs over the first frames (the keys are a request away); a failure is the page's error.
        static engine::Routine startup = engine::Routine::Start([]() -> engine::Task<void> {
            try {
                co_await StartGame();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("velmora-web: the game did not start: ") + e.what());
            }
        });
    });
    return 0;
}
