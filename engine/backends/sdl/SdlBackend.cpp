/*
 * Runs the game in an SDL window or, for offscreen runs and screenshots without a display, on a
 * surface in memory. Run brings up SDL, the renderer, the render backend and the services in that
 * order, then loops: events go to the input queue or to Application, BackendLoop::Frame runs one
 * frame, and a sleep paces it when vsync does not. A Session on Run's stack records what was
 * opened, so an early return releases just that. A screenshot run captures one chosen frame
 * through the render backend and stops after it.
 */
#include "engine/backends/sdl/SdlBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/backends/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/backends/common/BackendLoop.h"
#include "engine/backends/curl/CurlHttpTransport.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlRenderBackend.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderPipeline.h"
#include "engine/video/FfmpegVideoDecoder.h"

namespace engine {
namespace {

// Everything SDL the run owns, released in reverse order whatever way the run ends.
struct Session {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlRenderBackend* backend = nullptr;  // owned by the render pipeline
    // Set once the matching start-up call has succeeded, so the destructor shuts down just the
    // parts that came up.
    bool video = false, ttf = false, image = false, sdl = false, audio = false;

    ~Session() {
        // The device closes before SDL does.
        if (audio) AudioEngine::SetOutput(nullptr);
        // The pipeline's backend holds textures of this renderer: replace it first.
        if (backend) RenderPipeline::SetBackend(nullptr);
        Clipboard::SetBackend({}, {});
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        if (image) IMG_Quit();
        if (sdl) SDL_Quit();
    }
};

// Passes the current sizes to the input, Device and the backend; Run calls it before the first
// frame and again when the size changes. A 1280x720 window with a 2560x1440 drawable has density
// 2: dpi is 192 (or twice what the display reports), and the content scale is max(2, 1440/1080) =
// 2.
void UpdateSizes(Session& s, SdlInput& input, SdlRenderBackend& backend) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
    if (s.window) {
        SDL_GetWindowSize(s.window, &ww, &wh);
    } else {
        ww = ow;
        wh = oh;
    }
    input.SetSizes(ww, wh, ow, oh);
    float density = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    float dpi = 96.0f * density;
    float ddpi = 0.0f;
    if (s.window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        dpi = ddpi * density;
    Device::SetScreen(ow, oh, dpi);
    // Art at 1x suits an output up to about 1080 pixels high; beyond that the @2x files look better.
    backend.SetContentScale(std::max(density, static_cast<float>(oh) / 1080.0f));
}

}  // namespace

PlatformServices SdlBackend::Services(const BackendOptions&) {
    PlatformServices services;
    services.http = std::make_shared<CurlHttpTransport>();
    services.video = std::make_shared<FfmpegVideoDecoder>();
    // Seconds from an arbitrary origin, so it is the difference between two readings that counts.
    services.clock = [] {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    return services;
}

void SdlBackend::CaptureNextFrame() {
    // Does nothing when the pipeline holds another kind of backend, since the pointer cast then
    // gives null.
    if (auto* backend = dynamic_cast<SdlRenderBackend*>(&RenderPipeline::Backend()))
        backend->CaptureNextFrame();
}

std::string SdlBackend::SaveDrawnFrame(const std::string& file) {
    auto* backend = dynamic_cast<SdlRenderBackend*>(&RenderPipeline::Backend());
    // The empty id asks ReadPixels for the frame kept by the last capture rather than for a
    // texture.
    auto image = backend ? backend->ReadPixels({}) : std::nullopt;
    if (!image) return "no frame was drawn";
    // The surface borrows the image's pixels instead of copying them, so image has to live until
    // SDL_FreeSurface. SDL's signature takes a non-const pointer, but saving just reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image->rgba.data()), image->width,
                                           image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return SDL_GetError();
    const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) return "cannot write " + file + ": " + IMG_GetError();
    Log::Info("Screenshot saved: " + file);
    return "";
}

int SdlBackend::Run(const BackendOptions& options, const std::function<void()>& start) {
    BackendLoop::InstallFailurePolicy();
    // Declared ahead of the other locals that use SDL, so it is destroyed after them: the local
    // references to the services and the audio device are gone before SDL shuts down.
    Session s;
    bool screenshot = !options.screenshot.empty();
    // Without these two hints SDL would also report a touch as a mouse event and a mouse press as
    // a touch, and one press would reach the input queue twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads this when a texture is created, so it is set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // Offscreen runs skip video altogether. When video fails, a screenshot run carries on with
    // events alone and a normal run gives up.
    if (!options.offscreen && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        s.sdl = s.video = true;
    } else if (screenshot || options.offscreen) {
        // No display: the software renderer on a surface still makes frames.
        if (!options.offscreen)
            Log::Warning(std::string("No video (") + SDL_GetError() + "): drawing offscreen");
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("SDL could not start: ") + SDL_GetError());
            return kCannotStart;
        }
        s.sdl = true;
    } else {
        Log::Error(std::string("SDL could not start video: ") + SDL_GetError());
        return kCannotStart;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        return kCannotStart;
    }
    s.ttf = true;
    // Missing PNG support does not stop the run; the flag decides whether IMG_Quit is called.
    s.image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

    if (s.video) {
        Uint32 flags =
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
        s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
        if (!s.window) Log::Warning(std::string("No window (") + SDL_GetError() + ")");
    }
    if (s.window) {
        Uint32 targets = SDL_RENDERER_TARGETTEXTURE;
        // Screenshots leave vsync out so that the frames before the shot are not held to the
        // display's rate. If the accelerated renderer cannot be made, the software one is tried on
        // the same window.
        if (!options.software)
            s.renderer = SDL_CreateRenderer(
                s.window, -1,
                SDL_RENDERER_ACCELERATED | targets | (screenshot ? 0 : SDL_RENDERER_PRESENTVSYNC));
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | targets);
    }
    // Also reached when a window exists but neither of its renderers could be made, so a
    // screenshot can still be taken.
    if (!s.renderer && (screenshot || options.offscreen)) {
        s.surface =
            SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (s.surface) s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    }
    if (!s.renderer) {
        Log::Error(std::string("No renderer: ") + SDL_GetError());
        return kCannotStart;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(std::string("Renderer: ") + (info.name ? info.name : "?") + (s.surface ? " (offscreen)" : ""));

    auto backend = std::make_unique<SdlRenderBackend>(s.renderer);
    // The pipeline takes ownership below. This raw pointer serves later resize events and tells
    // ~Session to replace the backend before the renderer goes.
    s.backend = backend.get();
    backend->SetPresent(s.surface == nullptr);
    backend->SetDrawCapturedOnly(s.surface != nullptr && options.drawCapturedOnly);
    SdlInput input;
    UpdateSizes(s, input, *backend);
    RenderPipeline::SetBackend(std::move(backend));
    RenderPipeline::Install();
    if (s.video)
        Clipboard::SetBackend(
            [] {
                char* text = SDL_GetClipboardText();
                std::string out = text ? text : "";
                SDL_free(text);
                return out;
            },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });

    auto services = Services(options);
    // With a fixed step the number of frames, not the machine's speed, decides how much game time
    // has passed: 60 frames make one second.
    bool fixedStep = screenshot || s.surface;
    if (fixedStep) services.clock = nullptr;
    // A fixed step runs faster than real time: the device would fall behind, so it stays closed.
    std::shared_ptr<AudioOutput> device = fixedStep ? nullptr : SdlAudioOutput::Open();
    services.audio = device ? device : std::make_shared<SilentAudioOutput>();
    s.audio = device != nullptr;
    services.Install();

    const long shotFrame = options.frames.value_or(1);
    int result = kOk;
    // A screenshot run passes no frame limit, because options.frames then names the frame to save
    // and the loop below stops itself after it.
    if (!BackendLoop::Start(start, services.clock, 1.0 / 60.0, screenshot ? std::nullopt : options.frames))
        result = kBackendStartFailed;
    while (result == kOk) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) {
                Application::Quit();
            } else if (ev.type == SDL_WINDOWEVENT) {
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateSizes(s, input, *s.backend);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::RaiseFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Application::RaiseFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Application::RaisePause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        Application::RaisePause(false);
                        break;
                    default:
                        break;
                }
            } else if (auto e = input.Translate(ev)) {
                InputEventQueue::Push(std::move(*e));
            }
        }

        Uint64 began = SDL_GetPerformanceCounter();
        // FramesRun counts finished frames, so the one about to run is FramesRun() + 1. The
        // capture has to be requested before that frame is drawn, and the check after it confirms
        // that the frame did run.
        bool shoot = screenshot && BackendLoop::FramesRun() + 1 == shotFrame;
        if (shoot) CaptureNextFrame();
        const bool more = BackendLoop::Frame();
        if (shoot && BackendLoop::FramesRun() == shotFrame) {
            std::string problem = SaveDrawnFrame(options.screenshot);
            if (!problem.empty()) {
                Log::Error("Screenshot: " + problem);
                result = kScreenshotFailed;
            }
            break;
        }
        if (!more) break;
        // Sleeps for what is left of the frame, cut to whole milliseconds: at 60 frames a second
        // the budget is 16.7 ms, so after 5 ms of work it waits 11 ms.
        if (!fixedStep && !vsync && Time::targetFrameRate() > 0) {
            double budget = 1.0 / Time::targetFrameRate();
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - began) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    // These two run while the window and renderer still exist; ~Session releases those on return.
    BackendLoop::Finish();
    RenderPipeline::Uninstall();
    return result;
}

}  // namespace engine
