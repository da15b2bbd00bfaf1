#pragma once
// What the game asks of the backend that runs it. Every backend reads the common part and its
// own part, and ignores the other backends' parts.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct BackendOptions {
    // Every backend.
    std::string title = "Velmora";
    // Window, drawing surface or (headless) screen, in pixels.
    int width = 1280;
    int height = 720;
    // Stop after this many frames; none: run until Application::Quit. With a desktop screenshot
    // it is the frame saved (default 1).
    std::optional<long> frames;

    // Desktop (sdl).
    std::string screenshot;  // save frame `frames` as this PNG, then stop
    bool software = false;   // the software renderer even when hardware is there
    bool offscreen = false;  // no window: draw on a surface, with a fixed step
    bool hidden = false;     // the window is not shown
    // Offscreen: draw only the frames kept for screenshots (nobody sees the others; a scripted
    // tour of every screen then costs a fraction of the time).
    bool drawCapturedOnly = false;

    // Browser (web).
    std::string canvas = "#velmora-canvas";  // CSS selector of the canvas
    bool render = true;                      // false: no canvas at all (Node, tests)
    // Drawn area's aspect range (width / height): outside it the canvas is letterboxed. 0 = any:
    // the canvas scaler and the kitchen camera fit every shape, phones held either way included.
    float minAspect = 0.0f;
    float maxAspect = 0.0f;
    // localStorage item of the settings store, and the IndexedDB database of the data folder.
    std::string settingsKey = "velmora.settings";
    std::string database = "velmora";

    // Headless: the fixed time step of every frame.
    double step = 1.0 / 60.0;
    // Headless: true while the game only waits for the outside world (answers of the service,
    // wall-clock time). The loop then waits on the HTTP transport, at most one step, instead of
    // running frames back to back on a full core.
    std::function<bool()> onlyWaiting;
    // Headless: mix the sound of the run into this 16-bit stereo WAV file (none: no mixing).
    std::string audioCapture;
};

// What Run answers, on every backend.
// kBackendStartFailed: the game's start threw (logged); no frame ran.
enum BackendExit {
    kBackendOk = 0,
    kBackendCannotStart = 1,
    kBackendScreenshotFailed = 2,
    kBackendStartFailed = 3
};

}  // namespace engine
