/*
 * Starts the engine inside a browser page and lets the page's event loop drive it. Run installs
 * the services and hooks, asks the page for the fonts and the stored data folder, and returns; the
 * answers arrive later, in either order, and end in Arrived. The last one starts BackendLoop and
 * registers Frame, which runs until BackendLoop reports the end. These steps share the one State
 * behind S(), which therefore has to outlive Run. The extern "C" functions at the end are how the
 * page calls in.
 */
#include "engine/backends/web/WebBackend.h"

#include <emscripten.h>
#include "engine/backends/web/WebAudioOutput.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/backends/common/BackendLoop.h"
#include "engine/backends/web/FetchHttpTransport.h"
#include "engine/backends/web/WebDataBackend.h"
#include "engine/backends/web/WebInput.h"
#include "engine/backends/web/WebJs.h"
#include "engine/backends/web/WebKeyValueBackend.h"
#include "engine/backends/web/WebPlatform.h"
#include "engine/backends/web/WebRenderBackend.h"
#include "engine/backends/web/WebVideoDecoder.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LaterResources.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
namespace {

struct State {
    // A copy, not a reference: Run has already returned by the time this is called.
    std::function<void()> start;
    std::optional<long> frames;
    int waiting = 0;            // answers from the page still to come before the game starts
    double firstFrameMs = 0.0;  // page time (performance.now) when the first frame began
};

State& S() {
    static State state;
    return state;
}

void Frame() {
    // Taken before the frame's own work, so the time marks the frame's beginning and not its end.
    if (BackendLoop::FramesRun() == 0) S().firstFrameMs = emscripten_get_now();
    // False means the game is over. The main loop is cancelled before the tear-down, so that the
    // page does not call Frame again on a finished engine.
    if (BackendLoop::Frame()) return;
    emscripten_cancel_main_loop();
    BackendLoop::Finish();
    RenderPipeline::Uninstall();
}

void Arrived() {
    auto& s = S();
    // Counts down the answers: with rendering 2 becomes 1 and returns, then 0 goes on to start.
    // The page must therefore answer each request exactly once.
    if (--s.waiting > 0) return;
    if (!BackendLoop::Start(
            s.start, [] { return emscripten_get_now() / 1000.0; }, 1.0 / 60.0, s.frames))
        return;
    // A rate of 0 makes Emscripten use requestAnimationFrame; the last 0 makes this call return
    // instead of simulating an endless loop, so the page's callback can finish normally.
    emscripten_set_main_loop(&Frame, 0, 0);
}

}  // namespace

bool WebBackend::started() {
    return BackendLoop::Started();
}

long WebBackend::framesRun() {
    return BackendLoop::FramesRun();
}

void WebBackend::ExpectPackage(const std::string& dataUrl, const std::string& listUrl) {
    // The URLs are captured by value because the fetch happens only when the resources are asked
    // for, long after the caller's strings may be gone.
    LaterResources::Expect([dataUrl, listUrl] {
        Log::Info("Fetching " + dataUrl + " in the background");
        velmora_package_fetch(dataUrl.c_str(), listUrl.c_str());
    });
}

PlatformServices WebBackend::Services(const BackendOptions& options) {
    PlatformServices services;
    if (WebKeyValueBackend::Available())
        services.keyValueStore = std::make_unique<WebKeyValueBackend>(options.settingsKey);
    else
        Log::Warning("This page cannot use localStorage: settings are kept for this session only");
    services.http = std::make_shared<FetchHttpTransport>();
    // performance.now counts milliseconds and the engine wants seconds: 2500 becomes 2.5.
    services.clock = [] { return emscripten_get_now() / 1000.0; };
    services.urlOpener = [](const std::string& url) {
        if (velmora_page_open(url.c_str())) return true;
        Log::Warning("Application.OpenURL: the browser did not open a new tab (a pop-up blocker?)");
        return false;
    };
    services.opensUrls = true;
    services.audio = std::make_shared<WebAudioOutput>();
    services.video = std::make_shared<WebVideoDecoder>();
    return services;
}

int WebBackend::Run(const BackendOptions& options, const std::function<void()>& start) {
    auto& s = S();
    s.start = start;
    s.frames = options.frames;
    BackendLoop::InstallFailurePolicy();
    WebPlatform::Install();
    WebInput::Install();
    Services(options).Install();

    // Set before either request is made, so that an answer arriving early cannot bring the count
    // to zero while the other is outstanding.
    s.waiting = 2;
    if (options.render) {
        auto backend =
            std::make_unique<WebRenderBackend>(options.canvas, options.minAspect, options.maxAspect);
        // A backend without a canvas is dropped and the game runs undrawn. The fonts below are
        // still requested, since their answer is part of the count.
        if (backend->ok()) {
            RenderPipeline::SetBackend(std::move(backend));
            RenderPipeline::Install();
        }
        // The error_code overload reports failure without throwing; the root is then passed on as
        // it was given.
        std::error_code ec;
        auto root = std::filesystem::absolute(Resources::Root(), ec);
        velmora_gfx_load_fonts((ec ? Resources::Root() : root).string().c_str());
    } else {
        --s.waiting;
    }
    WebDataBackend::Open(options.database, [](bool persistent) {
        // The data folder is installed before Arrived, because Arrived may run the game's start at
        // once and that may read saved data.
        PlatformServices arrived;
        arrived.dataFolder = std::make_unique<WebDataBackend>(persistent);
        arrived.Install();
        Arrived();
    });
    return kBackendOk;
}

}  // namespace engine

extern "C" {

// No families still counts as an answer; without the call to Arrived the game would never start.
EMSCRIPTEN_KEEPALIVE void velmora_web_fonts_loaded(int families) {
    if (families == 0) engine::Log::Warning("No web fonts were loaded: text is drawn as boxes");
    engine::Arrived();
}

// For the page and its tests.
EMSCRIPTEN_KEEPALIVE int velmora_web_started() {
    return engine::WebBackend::started() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double velmora_web_frames() {
    return static_cast<double>(engine::WebBackend::framesRun());
}
EMSCRIPTEN_KEEPALIVE double velmora_web_first_frame_ms() {
    // Stays 0 until the first frame has begun.
    return engine::S().firstFrameMs;
}
EMSCRIPTEN_KEEPALIVE void velmora_web_package_progress(double fraction) {
    engine::LaterResources::SetProgress(static_cast<float>(fraction));
}
EMSCRIPTEN_KEEPALIVE void velmora_web_package_arrived(int ok) {
    if (ok) engine::Log::Info("The later resources have arrived");
    engine::LaterResources::Arrived();
}
EMSCRIPTEN_KEEPALIVE int velmora_web_later_resources_ready() {
    return engine::LaterResources::Ready() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int velmora_web_storage_pending() {
    return velmora_storage_pending();
}
}
