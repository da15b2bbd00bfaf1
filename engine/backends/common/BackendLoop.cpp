/*
 * Runs the game frame by frame on one state shared by the whole process. Start resets that state
 * and runs the game's start; Frame then decides whether to go on, works out the step, lets the
 * filter change it and ticks FrameLoop, and its answer tells the backend whether to call again.
 * The quit hold is carried over a reset by hand, while the frame time filter sits in a static of
 * its own.
 */
#include "engine/backends/common/BackendLoop.h"

#include <chrono>
#include <string>
#include <utility>

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct LoopState {
    bool started = false;
    long frames = 0;
    std::function<double()> clock;
    double step = 1.0 / 60.0;
    double last = 0.0;
    std::optional<long> frameLimit;
    // The quit hold (SetQuitHold); kept across Start, like the failure policy.
    std::function<bool()> holdBusy;
    double holdSeconds = 0.0;
    std::optional<std::chrono::steady_clock::time_point> quitSeen;
};

LoopState& S() {
    static LoopState state;
    return state;
}

std::function<double(double)>& FrameTimeFilter() {
    static std::function<double(double)> filter;
    return filter;
}

// True while a quit that was asked is to wait for the hold's work.
bool QuitHeld(LoopState& s) {
    if (!s.holdBusy) return false;
    const auto now = std::chrono::steady_clock::now();
    // Set at the first check after the quit and then kept, so the limit counts from there and not
    // from the latest frame.
    if (!s.quitSeen) s.quitSeen = now;
    const std::chrono::duration<double> waited = now - *s.quitSeen;
    // Time is tested first: once it is up, `busy` is not asked any more.
    return waited.count() < s.holdSeconds && s.holdBusy();
}

}  // namespace

void BackendLoop::InstallFailurePolicy() {
    TaskFailures::SetUnobservedHandler(&BackendLoop::LogTaskFailure);
}

void BackendLoop::LogTaskFailure(std::exception_ptr failure) {
    Log::Error("Unobserved task failure: " + TaskFailures::Describe(failure));
}

void BackendLoop::SetQuitHold(std::function<bool()> busy, double maxSeconds) {
    auto& s = S();
    s.holdBusy = std::move(busy);
    s.holdSeconds = maxSeconds;
}

bool BackendLoop::Start(const std::function<void()>& start, std::function<double()> clock, double step,
                        std::optional<long> frameLimit) {
    auto& s = S();
    // Taken out before the reset below, which would otherwise wipe a hold set before Start.
    auto holdBusy = std::move(s.holdBusy);
    const double holdSeconds = s.holdSeconds;
    s = LoopState{};
    s.holdBusy = std::move(holdBusy);
    s.holdSeconds = holdSeconds;
    s.clock = std::move(clock);
    // A step of zero or less keeps the default of 1/60 s.
    if (step > 0.0) s.step = step;
    s.frameLimit = frameLimit;
    try {
        if (start) start();
    } catch (const std::exception& e) {
        Log::Error(std::string("Start-up failed: ") + e.what());
        return false;
    }
    // Reached when `start` returned without throwing, so Started() is still false while it runs.
    s.started = true;
    return true;
}

bool BackendLoop::Frame() {
    auto& s = S();
    if (Application::QuitRequested() && !QuitHeld(s)) return false;
    double dt = s.step;
    if (s.clock) {
        // The first frame has no previous one to measure from: one nominal step.
        const double now = s.clock();
        if (s.frames > 0) dt = now - s.last;
        s.last = now;
    }
    // Comes after `last` is stored, so a changed step does not disturb the next measurement.
    if (const auto& filter = FrameTimeFilter()) dt = filter(dt);
    try {
        FrameLoop::Tick(dt);
    } catch (const std::exception& e) {
        Log::Error(std::string("Frame failed: ") + e.what());
    }
    // Counts a frame that threw as well, so the limit is still reached and the next frame is
    // measured from this one.
    ++s.frames;
    if (s.frameLimit && s.frames >= *s.frameLimit) return false;
    // Asked again because the tick itself may have requested the quit.
    return !Application::QuitRequested() || QuitHeld(s);
}

void BackendLoop::Finish() {
    Application::RaiseQuit();
}

bool BackendLoop::Started() {
    return S().started;
}

long BackendLoop::FramesRun() {
    return S().frames;
}

void BackendLoop::SetFrameTimeFilter(std::function<double(double seconds)> filter) {
    FrameTimeFilter() = std::move(filter);
}

bool BackendLoop::HasClock() {
    return static_cast<bool>(S().clock);
}

}  // namespace engine
