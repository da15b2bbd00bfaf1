#pragma once
// Packaged resources that arrive after the game has started: in the browser the second package,
// fetched in the background once the first scene shows, so that the page shows its first scene
// after a small download. On the desktop every resource is on disk from the start: nothing is
// expected and Ready() is always true.
//
// Scene changes wait for them: SceneManager's asynchronous loads wait by themselves, and code
// that loads a scene at once awaits WaitUntil(LaterResources::Ready) first (Request() then
// starts the download if it has not started yet).
#include <functional>

namespace engine {

class LaterResources {
public:
    static bool Ready();
    // How much of them has arrived, 0..1 (1 when ready).
    static float Progress();
    // Starts the download now if one is expected and has not started (once; later calls do nothing).
    static void Request();

    // The backend: resources are expected; `start` begins their download (called once, by Request).
    static void Expect(std::function<void()> start);
    static void SetProgress(float progress);
    // They are there, or will not come: a failure is logged where it happened, and the game goes
    // on with what it has (missing pictures show as missing) rather than waiting forever.
    static void Arrived();

    static void ResetForTests();
};

}  // namespace engine
