#pragma once
// The desktop backend, on SDL2. What it implements:
//   - a resizable, high-DPI window; Device's screen size and density follow the drawable size
//   - rendering (SdlRenderBackend): SDL_Renderer, hardware-accelerated when available, else the
//     software renderer; pictures from PNG files (SDL2_image); text with SDL2_ttf and the shipped
//     DejaVu Sans (resources/fonts/); sprite masks, lines, render targets
//   - input (SdlInput): mouse, touch and keyboard into the InputEventQueue; the system clipboard
//   - application notifications: quit, focus, pause (minimised)
//   - the main loop: FrameLoop::Tick once per frame on the main thread, paced to
//     Time::targetFrameRate (or vsync); no threads
//   - `--screenshot FILE [--frames N]`: saves frame N as a PNG and exits; without a display it
//     draws with the software renderer on a surface, so tests and CI can look at frames
//
// Command line (other arguments are left to the caller):
//   --screenshot FILE   save frame N (default 1) and exit
//   --frames N          with --screenshot
//   --size WxH          window (or surface) size, default 1280x720
//   --software          software renderer even when hardware is available
//   --offscreen         no window: draw on a surface (implies a fixed time step)
//   --hidden            window not shown
#include <functional>
#include <string>

namespace engine {

struct SdlOptions {
    std::string title = "Velmora";
    int width = 1280;
    int height = 720;
    std::string screenshot;
    int frames = 1;
    bool software = false;
    bool offscreen = false;
    bool hidden = false;

    // Reads the options above from a command line; unknown arguments are skipped.
    static SdlOptions Parse(int argc, const char* const* argv);
};

class SdlBackend {
public:
    enum ExitCode { kOk = 0, kCannotStart = 1, kScreenshotFailed = 2 };

    // Opens the window, installs the render backend and the render step, calls `start` once
    // (which builds the first scene), then runs frames until Application::Quit or the screenshot.
    static int Run(const SdlOptions& options, const std::function<void()>& start);
};

}  // namespace engine
