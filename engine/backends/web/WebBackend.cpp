/*
 * Starts the engine in the page and drives its frames. Run installs the services and asks the page
 * for fonts and stored data, and each answer ends in Arrived, which counts State::waiting down.
 * The last answer calls the game's start function and registers Frame as the main loop. Frame then
 * ticks FrameLoop until a quit is requested. All of this shares the single State behind S(), which
 * the exported query functions also read.
 */
#include "engine/backends/web/WebBackend.h"

#include <emscripten.h>

#include <exception>
#include <filesystem>
#include <memory>

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/backends/web/FetchHttpTransport.h"
#include "engine/backends/web/WebDataBackend.h"
#include "engine/backends/web/WebInput.h"
#include "engine/backends/web/WebJs.h"
#include "engine/backends/web/WebKeyValueBackend.h"
#include "engine/backends/web/WebPlatform.h"
#include "engine/backends/web/WebRenderBackend.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
namespace {

struct State {
    // Kept here because Run returns before the page's answers allow it to be called.
    std::function<void()> start;
    int waiting = 0;  // answers from the page still to come before the game starts
    bool started = false;
    bool running = false;
    long frames = 0;
    double last = 0.0;
    double firstFrameMs = 0.0;  // page time (performance.now) when the first frame began
};

State& S() {
    static State state;
    return state;
}

void Frame() {
    auto& s = S();
    // Quit is checked before the tick, so no further frame runs once it is requested. RaiseQuit
    // comes before Uninstall, so its handlers run with the render pipeline not yet removed.
    if (Application::QuitRequested()) {
        emscripten_cancel_main_loop();
        s.running = false;
        Application::RaiseQuit();
        RenderPipeline::Uninstall();
        return;
    }
    double now = emscripten_get_now();
    if (s.frames == 0) s.firstFrameMs = now;
    // The first frame has no predecessor and takes 1/60 s. After that, times of 1000 and 1016 ms
    // give 0.016 s.
    double dt = s.last > 0.0 ? (now - s.last) / 1000.0 : 1.0 / 60.0;
    s.last = now;
    // An exception ends only this tick: it is logged, the frame is still counted and the loop goes
    // on.
    try {
        FrameLoop::Tick(dt);
    } catch (const std::exception& e) {
        Log::Error(std::string("Frame failed: ") + e.what());
    }
    ++s.frames;
}

void Arrived() {
    auto& s = S();
    // With rendering, waiting goes 2, 1, 0 and the second answer starts the game, whichever of the
    // two it is. If start throws, no loop is registered and started() stays false.
    if (--s.waiting > 0) return;
    try {
        if (s.start) s.start();
    } catch (const std::exception& e) {
        Log::Error(std::string("Start-up failed: ") + e.what());
        return;
    }
    s.started = true;
    s.running = true;
    s.last = 0.0;
    // A rate of 0 follows the browser's animation frames; the last 0 lets this call return instead
    // of simulating an endless loop.
    emscripten_set_main_loop(&Frame, 0, 0);
}

}  // namespace

bool WebBackend::started() {
    return S().started;
}

long WebBackend::framesRun() {
    return S().frames;
}

void WebBackend::Run(const WebOptions& options, std::function<void()> start) {
    auto& s = S();
    s.start = std::move(start);
    TaskFailures::SetUnobservedHandler([](std::exception_ptr failure) {
        Log::Error("Unobserved task failure: " + TaskFailures::Describe(failure));
    });
    WebPlatform::Install();
    WebInput::Install();

    if (WebKeyValueBackend::Available())
        KeyValueStore::SetDefaultBackend(std::make_unique<WebKeyValueBackend>(options.settingsKey));
    else
        Log::Warning("This page cannot use localStorage: settings are kept for this session only");
    Http::SetTransport(std::make_shared<FetchHttpTransport>());

    // Set before either request, so an answer that comes at once finds the right count.
    s.waiting = 2;
    if (options.render) {
        auto backend =
            std::make_unique<WebRenderBackend>(options.canvas, options.minAspect, options.maxAspect);
        if (backend->ok()) {
            RenderPipeline::SetBackend(std::move(backend));
            RenderPipeline::Install();
        }
        // Fonts are requested even when the canvas backend failed, because their answer is one of
        // the two counted. If the absolute path cannot be formed, the root is passed as it is.
        std::error_code ec;
        auto root = std::filesystem::absolute(Resources::Root(), ec);
        velmora_gfx_load_fonts((ec ? Resources::Root() : root).string().c_str());
    } else {
        --s.waiting;
    }
    WebDataBackend::Open(options.database, [](bool persistent) {
        // The backend is in place before Arrived, which may call start straight away.
        PersistentData::SetBackend(std::make_unique<WebDataBackend>(persistent));
        Arrived();
    });
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_web_fonts_loaded(int families) {
    // Zero families still counts as an answer, so missing fonts do not hold up the start.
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
    return engine::S().firstFrameMs;
}
EMSCRIPTEN_KEEPALIVE int velmora_web_storage_pending() {
    return velmora_storage_pending();
}
}
