#pragma once
// The desktop backend, on SDL2. What it implements:
//   - a resizable, high-DPI window; Device's screen size and density follow the drawable size
//   - rendering (SdlRenderBackend): SDL_Renderer, hardware-accelerated when available, else the
//     software renderer; pictures from PNG files (SDL2_image); text with SDL2_ttf and the shipped
//     DejaVu Sans (resources/fonts/); sprite masks, lines, render targets
//   - input (SdlInput): mouse, touch and keyboard into the InputEventQueue; the system clipboard
//   - application notifications: quit, focus, pause (minimised)
//   - the main loop (BackendLoop::Frame) once per frame on the main thread, paced to
//     Time::targetFrameRate (or vsync), real frame times; no threads but each playing film's
//     decode thread (FfmpegVideoDecoder). Offscreen or with a
//     screenshot: a fixed 1/60 s step, frames as fast as they run
//   - options.screenshot: saves frame options.frames (default 1) as a PNG and stops; without a
//     display it draws with the software renderer on a surface, so tests and CI can look at frames
//   - platform services (Services): HTTP through libcurl, the clock (SDL's performance counter);
//     the settings store and the data folder are the engine's files (XDG data dir); URLs are
//     recorded and handed to the system's launcher once launching is enabled; sound through
//     SdlAudioOutput (the silent output when there is no device, and with a fixed step); films
//     decoded by FFmpeg's libraries (FfmpegVideoDecoder: pictures as textures, sound in the mixer)
//
// Options used (BackendOptions): title, width, height, frames, screenshot, software, offscreen,
// hidden.
#include <functional>
#include <string>

#include "engine/backends/common/BackendOptions.h"
#include "engine/backends/common/PlatformServices.h"

namespace engine {

// The desktop backend's options are the common ones.
using SdlOptions = BackendOptions;

class SdlBackend {
public:
    enum ExitCode {
        kOk = kBackendOk,
        kCannotStart = kBackendCannotStart,
        kScreenshotFailed = kBackendScreenshotFailed,
        kStartFailed = kBackendStartFailed
    };

    // Opens the window, installs the platform services, the render backend and the render step,
    // calls `start` once (which builds the first scene), then runs frames until Application::Quit,
    // options.frames or the screenshot.
    static int Run(const BackendOptions& options, const std::function<void()>& start);
    static PlatformServices Services(const BackendOptions& options);

    // Keeps the next frame drawn, for SaveDrawnFrame.
    static void CaptureNextFrame();
    // The kept frame as a PNG; empty when saved (and logged), else what went wrong.
    static std::string SaveDrawnFrame(const std::string& file);
};

}  // namespace engine
