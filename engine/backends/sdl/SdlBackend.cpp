/*
 * Brings up SDL, a window or an offscreen surface, and a renderer, then runs the frame loop until
 * quit or screenshot. Each pass drains SDL events into the input queue or application
 * notifications, works out the time step and ticks FrameLoop. Session records what has been
 * started, so an early return releases exactly that much. UpdateSizes keeps input, Device and the
 * render backend in agreement about the output size, at startup and after each size change.
 */
#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlRenderBackend.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
namespace {

// Takes text such as "1920x1080". atoi gives 0 for text that is not a number, which the range
// check refuses. On failure w and h are untouched, so the caller's defaults stand.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int pw = std::atoi(text.substr(0, x).c_str()), ph = std::atoi(text.substr(x + 1).c_str());
    if (pw <= 0 || ph <= 0 || pw > 16384 || ph > 16384) return false;
    w = pw;
    h = ph;
    return true;
}

bool SavePng(const Image& img, const std::string& file) {
    // The surface borrows the image's pixels rather than copying them, so img must outlive it and
    // freeing it leaves them alone. The cast is there because SDL takes a non-const pointer; a row
    // is width * 4 bytes.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width, img.height,
                                           32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Everything SDL the run owns, released in reverse order whatever way the run ends.
struct Session {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlRenderBackend* backend = nullptr;  // owned by the render pipeline
    bool video = false, ttf = false, image = false, sdl = false;

    // Runs on each way out of Run, so members still null or false mark steps that were not
    // reached. The renderer goes before the surface or window it draws on.
    ~Session() {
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

// With a 1280 wide window and a 2560 wide output, density is 2 and the fallback dpi is 192.
// Without a window both sizes are the output's, which gives density 1. Needs a live renderer.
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

SdlOptions SdlOptions::Parse(int argc, const char* const* argv) {
    SdlOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasNext = i + 1 < argc;
        // An option that needs a value but stands last matches no branch and is skipped like an
        // unknown one.
        if (a == "--screenshot" && hasNext) {
            o.screenshot = argv[++i];
        } else if (a == "--frames" && hasNext) {
            // Text that is not a number becomes 0 and is raised to 1, the first frame.
            o.frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--size" && hasNext) {
            if (!ParseSize(argv[++i], o.width, o.height))
                Log::Warning("Ignoring --size " + std::string(argv[i]));
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--hidden") {
            o.hidden = true;
        }
    }
    return o;
}

int SdlBackend::Run(const SdlOptions& options, const std::function<void()>& start) {
    Session s;
    bool screenshot = !options.screenshot.empty();
    // Stops SDL from making mouse events out of touches and touches out of the mouse, which would
    // report one action twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads this when a texture is created, so it is set before there is a renderer.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // With offscreen set, video is not even tried. If video fails, a normal run ends with
    // kCannotStart, while a screenshot run goes on with events alone.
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
    // A missing PNG decoder does not end the run here; the flag decides whether IMG_Quit is
    // called.
    s.image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

    if (s.video) {
        Uint32 flags =
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
        s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
        // Not fatal yet: a screenshot or offscreen run can still use a surface, and other runs
        // stop at the renderer check below.
        if (!s.window) Log::Warning(std::string("No window (") + SDL_GetError() + ")");
    }
    if (s.window) {
        Uint32 targets = SDL_RENDERER_TARGETTEXTURE;
        // Screenshot runs leave out vsync so that they need not wait for the display. The software
        // renderer is used when asked for or when the accelerated one cannot be made.
        if (!options.software)
            s.renderer = SDL_CreateRenderer(
                s.window, -1,
                SDL_RENDERER_ACCELERATED | targets | (screenshot ? 0 : SDL_RENDERER_PRESENTVSYNC));
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | targets);
    }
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
    // Asks what the renderer really has, since vsync may be requested and not granted; the sleep
    // at the end of the loop depends on it.
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(std::string("Renderer: ") + (info.name ? info.name : "?") + (s.surface ? " (offscreen)" : ""));

    auto backend = std::make_unique<SdlRenderBackend>(s.renderer);
    // The pipeline takes ownership below, so Session keeps a plain pointer for later calls. The
    // sizes are set before the move empties the local.
    s.backend = backend.get();
    backend->SetPresent(s.surface == nullptr);
    SdlInput input;
    UpdateSizes(s, input, *backend);
    RenderPipeline::SetBackend(std::move(backend));
    RenderPipeline::Install();
    if (s.video)
        Clipboard::SetBackend(
            [] {
                char* text = SDL_GetClipboardText();
                std::string out = text ? text : "";
                // SDL hands over a string that the caller must free, so it is copied into out
                // first.
                SDL_free(text);
                return out;
            },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });

    // Called once the backend and the screen size are in place, so the first scene can rely on
    // both.
    start();

    // With a fixed step the first 30 frames add up to 0.5 s of game time on any machine, which
    // makes screenshots repeatable.
    bool fixedStep = screenshot || s.surface;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    // Read after start, so the time spent building the scene is not part of the first step.
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    int result = kOk;
    while (!Application::QuitRequested()) {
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
        // A quit requested while events were read ends the loop without another tick.
        if (Application::QuitRequested()) break;

        Uint64 now = SDL_GetPerformanceCounter();
        // The real step runs from one reading of now to the next, so it includes the previous
        // frame's work and its sleep.
        double dt = fixedStep ? 1.0 / 60.0 : static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        ++frame;
        bool shoot = screenshot && frame == options.frames;
        // The request must come before the tick that draws the frame; the pixels are read back
        // after it.
        if (shoot) s.backend->CaptureNextFrame();
        FrameLoop::Tick(dt);
        if (shoot) {
            auto img = s.backend->ReadPixels({});
            if (!img) {
                Log::Error("Screenshot: no frame was drawn");
                result = kScreenshotFailed;
            } else if (!SavePng(*img, options.screenshot)) {
                Log::Error("Screenshot: could not write " + options.screenshot + ": " + IMG_GetError());
                result = kScreenshotFailed;
            } else {
                Log::Info("Screenshot saved: " + options.screenshot);
            }
            // Ends the run whether or not the file was written; result carries the outcome.
            break;
        }
        // Sleeps when neither vsync nor a fixed step governs the pace. At a target of 50 the
        // budget is 20 ms; after 5.5 ms of work it asks for 14 ms, the fraction being cut off.
        if (!fixedStep && !vsync && Time::targetFrameRate() > 0) {
            double budget = 1.0 / Time::targetFrameRate();
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    // Quit is announced while the render pipeline is still installed; Session releases SDL after
    // both calls, on return.
    Application::RaiseQuit();
    RenderPipeline::Uninstall();
    return result;
}

}  // namespace engine
