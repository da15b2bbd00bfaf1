#pragma once
// The browser backend, on Emscripten. What it implements (the contract of engine/backends/common/):
//   - platform services (Services): the settings store on localStorage (WebKeyValueBackend), the
//     persistent data folder on IndexedDB (WebDataBackend: read before the game starts, each
//     change flushed as it is made), HTTP through fetch (FetchHttpTransport), the clock
//     (performance.now), URLs opened in a new tab (window.open); sound through Web Audio
//     (WebAudioOutput: a gain node per mixer group, resumed on the first gesture); films in
//     <video> elements drawn into the canvas, their sound in the group's gain node
//     (WebVideoDecoder; a film starts at the first gesture);
//   - page facts and notifications (WebPlatform: address, visibility, focus, unload,
//     reachability, device facts, the console as the log);
//   - rendering on a 2D canvas (WebRenderBackend) with the packaged fonts as web fonts, sized to
//     the window and the device pixel ratio, letterboxed to an aspect range;
//   - input (WebInput): pointer, wheel, keyboard and a hidden text input into the InputEventQueue;
//     the clipboard;
//   - the main loop: BackendLoop::Frame once per animation frame with the real frame time, handed
//     to emscripten_set_main_loop; the failure policy of BackendLoop.
//
// Run() returns at once (kBackendOk): the page's event loop carries the game. Set-up that needs
// the page's answers (the stored data folder, the fonts) finishes first, then `start` builds the
// first scene, then frames run until Application::Quit.
//
// Options used (BackendOptions): canvas, render, minAspect, maxAspect, settingsKey, database.
#include <functional>
#include <string>

#include "engine/backends/common/BackendOptions.h"
#include "engine/backends/common/PlatformServices.h"

namespace engine {

// The browser backend's options are the common ones.
using WebOptions = BackendOptions;

class WebBackend {
public:
    static int Run(const BackendOptions& options, const std::function<void()>& start);
    // Everything but the data folder, which is known only once the page's database has answered.
    static PlatformServices Services(const BackendOptions& options);

    // Resources packed apart (Emscripten's file packager with --separate-metadata: data and file
    // list, URLs relative to the page) are LaterResources: fetched into the file system when
    // LaterResources::Request asks for them.
    static void ExpectPackage(const std::string& dataUrl, const std::string& listUrl);

    // Whether `start` has run, and frames run since.
    static bool started();
    static long framesRun();
};

}  // namespace engine
