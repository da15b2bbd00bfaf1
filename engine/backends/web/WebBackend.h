#pragma once
// The browser backend, on Emscripten. What it implements:
//   - platform services: the settings store on localStorage (WebKeyValueBackend), the persistent
//     data folder on IndexedDB (WebDataBackend: read before the game starts, each change flushed
//     as it is made), HTTP through fetch (FetchHttpTransport), page facts and notifications
//     (WebPlatform: address, visibility, focus, unload, reachability, new tabs, device facts,
//     the console as the log);
//   - rendering on a 2D canvas (WebRenderBackend) with the packaged fonts as web fonts, sized to
//     the window and the device pixel ratio, letterboxed to an aspect range;
//   - input (WebInput): pointer, wheel, keyboard and a hidden text input into the InputEventQueue;
//     the clipboard;
//   - the main loop: FrameLoop::Tick once per animation frame with the real frame time;
//   - failures of tasks nobody awaited go to the log (error severity);
//   - audio: nothing yet (silent, without error).
//
// Run() returns at once: the page's event loop carries the game. Set-up that needs the page's
// answers (the stored data folder, the fonts) finishes first, then `start` builds the first
// scene, then frames run until Application::Quit.
#include <functional>
#include <string>

namespace engine {

struct WebOptions {
    // The canvas to draw on (CSS selector); render false: no canvas at all (Node, tests).
    std::string canvas = "#velmora-canvas";
    bool render = true;
    // Drawn area's aspect range (width / height): outside it the canvas is letterboxed. 0 = any.
    float minAspect = 4.0f / 3.0f;
    float maxAspect = 16.0f / 9.0f;
    // localStorage item of the settings store, and the IndexedDB database of the data folder.
    std::string settingsKey = "velmora.settings";
    std::string database = "velmora";
};

class WebBackend {
public:
    static void Run(const WebOptions& options, std::function<void()> start);

    // Whether `start` has run, and frames run since.
    static bool started();
    static long framesRun();
};

}  // namespace engine
