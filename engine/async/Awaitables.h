#pragma once
// The frame waits: co_await NextFrame(); co_await Delay(0.5f); co_await RealtimeDelay(1.0f);
// co_await EndOfFrame(); co_await WaitUntil([&] { return door.open; });
//
// NextFrame and WaitUntil given a frame phase resume at the end of that phase instead of after
// Update: co_await NextFrame(FramePhase::EarlyUpdate);
#include <functional>
#include <optional>

#include "engine/async/Scheduler.h"
#include "engine/async/Time.h"

namespace engine {

// Resumes in the next frame, after Update (or at the end of `phase`).
struct NextFrame {
    NextFrame() = default;
    explicit NextFrame(FramePhase p) : phase(p) {}
    std::optional<FramePhase> phase;
    WaiterGuard guard;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) {
        guard = Scheduler::MakeWaiter(h);
        if (phase)
            Scheduler::InPhase(guard.get(), *phase);
        else
            Scheduler::AtNextFrame(guard.get());
    }
    void await_resume() const noexcept {}
};

// Resumes at the first frame at which `seconds` of scaled time have passed. Zero or less does not wait.
struct Delay {
    explicit Delay(double s) : seconds(s) {}
    double seconds;
    WaiterGuard guard;
    bool await_ready() const noexcept { return seconds <= 0.0; }
    void await_suspend(coro::coroutine_handle<> h) {
        guard = Scheduler::MakeWaiter(h);
        Scheduler::AtScaledTime(guard.get(), Time::time() + seconds);
    }
    void await_resume() const noexcept {}
};

// As Delay, on the unscaled frame clock: unaffected by timeScale (a paused game still counts it),
// but under a fixed-step backend it follows the steps, not the wall clock (see WallClockDelay).
struct RealtimeDelay {
    explicit RealtimeDelay(double s) : seconds(s) {}
    double seconds;
    WaiterGuard guard;
    bool await_ready() const noexcept { return seconds <= 0.0; }
    void await_suspend(coro::coroutine_handle<> h) {
        guard = Scheduler::MakeWaiter(h);
        Scheduler::AtRealtime(guard.get(), Time::unscaledTime() + seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes at the first frame at which `seconds` have passed on the wall clock
// (Time::wallClockTime), however fast or slow frames run: waits on the world outside the game.
struct WallClockDelay {
    explicit WallClockDelay(double s) : seconds(s) {}
    double seconds;
    WaiterGuard guard;
    bool await_ready() const noexcept { return seconds <= 0.0; }
    void await_suspend(coro::coroutine_handle<> h) {
        guard = Scheduler::MakeWaiter(h);
        const double due = Time::wallClockTime() + seconds;
        Scheduler::WhenTrue(guard.get(), [due] { return Time::wallClockTime() >= due; });
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
    WaiterGuard guard;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) {
        guard = Scheduler::MakeWaiter(h);
        Scheduler::AtEndOfFrame(guard.get());
    }
    void await_resume() const noexcept {}
};

// A frame-wait object: checks the condition when awaited, then once per frame (after Update, or
// at the end of `phase`), and resumes when it holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    WaitUntil(std::function<bool()> c, FramePhase p) : condition(std::move(c)), phase(p) {}
    std::function<bool()> condition;
    std::optional<FramePhase> phase;
    WaiterGuard guard;
    bool await_ready() const { return condition(); }
    void await_suspend(coro::coroutine_handle<> h) {
        guard = Scheduler::MakeWaiter(h);
        if (phase)
            Scheduler::InPhase(guard.get(), *phase, condition);
        else
            Scheduler::WhenTrue(guard.get(), condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
