#pragma once
// The frame loop every backend runs, and its one failure policy. A backend's Run is:
//
//   InstallFailurePolicy();                        // first: nothing may fail unseen
//   Services(options).Install();                   // the platform services (PlatformServices)
//   ... open its window / canvas / nothing, its input and its render backend ...
//   if (!Start(start, clock, step, frames)) ...    // the game's first scene
//   while (Frame()) { ... its events, its pacing ... }   // or Frame from the page's callback
//   Finish();
//
// The policy, the same everywhere:
//   - a task failure nobody awaited is written to the engine log (error severity);
//   - an exception out of the game's start is logged ("Start-up failed: …") and no frame runs;
//   - an exception out of a frame is logged ("Frame failed: …") and the next frame runs: one bad
//     frame must not end a player's session (nor, in the browser, abort the page's module).
#include <exception>
#include <functional>
#include <optional>

namespace engine {

class BackendLoop {
public:
    static void InstallFailurePolicy();
    static void LogTaskFailure(std::exception_ptr failure);

    // Runs `start` under the policy; false when it threw. Frames then last the difference of
    // `clock` between them (the first one `step`), or `step` each without a clock, and the loop
    // ends after `frameLimit` frames when one is given.
    static bool Start(const std::function<void()>& start, std::function<double()> clock, double step,
                      std::optional<long> frameLimit);
    // One frame under the policy. False when the loop is to end: Application::Quit was asked
    // (before the frame: it does not run) or the frame limit is reached.
    static bool Frame();
    // After the last frame: the quit notification (the settings store saves on it).
    static void Finish();

    // A quit asked while `busy` answers true is held: frames go on until it answers false or
    // `maxSeconds` of real time have passed since the quit was asked (then the loop ends as
    // usual). For work a player's quit must not cut short, such as research rows still being
    // sent. An empty `busy` removes the hold. The frame limit is never held.
    static void SetQuitHold(std::function<bool()> busy, double maxSeconds);

    // Whether the start has run, and the frames run since (this run).
    static bool Started();
    static long FramesRun();

    // Input traces: shown each frame's time before the frame runs (measured, or the fixed step),
    // it answers the time the frame is to last. A recorder keeps the value and hands it back; a
    // replay answers the recorded one. Kept across Start; an empty function removes it.
    static void SetFrameTimeFilter(std::function<double(double seconds)> filter);
    // Whether frames last the difference of a clock (false: a fixed step each).
    static bool HasClock();
};

}  // namespace engine
