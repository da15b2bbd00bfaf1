#pragma once
// The main-thread scheduler behind every awaitable wait: next frame, scaled and real-time delays,
// end of frame, and frame-wait predicates. The frame loop runs it; nothing here starts a thread.
//
// A suspended coroutine is registered as a Waiter. The awaiter that registered it marks it
// cancelled when its coroutine frame is destroyed before the wait ends (a stopped routine), so the
// scheduler never resumes a dead frame. Waiters remember the routine they belong to; a stopped
// routine's waiters are skipped.
//
// A wait given a frame phase is resumed at the end of that phase instead of after Update, for
// code that must act at a set point of the frame (scripted input, which looks at the game before
// its Update and is routed in the next frame's Input phase).
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/FrameLoop.h"

namespace engine {

// Shared by every frame of one frame-stepped routine (see Routine.h).
struct RoutineContext {
    bool stopped = false;
};

class Scheduler {
public:
    struct Waiter {
        coro::coroutine_handle<> handle;
        std::shared_ptr<RoutineContext> context;
        long registeredFrame = 0;
        double due = 0.0;
        std::function<bool()> predicate;
        bool cancelled = false;
        bool resumed = false;
    };
    using WaiterPtr = std::shared_ptr<Waiter>;

    // A waiter for the given suspended coroutine, in the routine now running (if any).
    static WaiterPtr MakeWaiter(coro::coroutine_handle<> handle);

    static void AtNextFrame(WaiterPtr waiter);
    static void AtScaledTime(WaiterPtr waiter, double due);
    static void AtRealtime(WaiterPtr waiter, double due);
    static void AtEndOfFrame(WaiterPtr waiter);
    static void WhenTrue(WaiterPtr waiter, std::function<bool()> predicate);
    // At the end of `phase` in a later frame, once `predicate` (if given) holds there.
    static void InPhase(WaiterPtr waiter, FramePhase phase, std::function<bool()> predicate = {});

    // Resumes a waiter now unless it was cancelled, already resumed or its routine stopped.
    static void Resume(const WaiterPtr& waiter);

    // Called by the frame loop once per frame, after Update.
    static void RunFrameWaiters();
    // Called by the frame loop after rendering.
    static void RunEndOfFrame();

    static const std::shared_ptr<RoutineContext>& CurrentContext();
    // Sets the routine whose code runs now and returns the previous one.
    static std::shared_ptr<RoutineContext> SwapCurrentContext(std::shared_ptr<RoutineContext> context);

    // Number of waits not yet resumed (tests, diagnostics).
    static std::size_t PendingCount();
    // Forgets every wait without resuming it (a fresh world in tests).
    static void Clear();
};

// Holds the waiter of one suspension and cancels it if the frame dies first.
class WaiterGuard {
public:
    WaiterGuard() = default;
    WaiterGuard(const WaiterGuard&) = delete;
    WaiterGuard& operator=(const WaiterGuard&) = delete;
    WaiterGuard(WaiterGuard&& other) noexcept : waiter_(std::move(other.waiter_)) {}
    ~WaiterGuard() {
        if (waiter_ && !waiter_->resumed) waiter_->cancelled = true;
    }
    Scheduler::WaiterPtr& operator=(Scheduler::WaiterPtr waiter) { return waiter_ = std::move(waiter); }
    const Scheduler::WaiterPtr& get() const { return waiter_; }

private:
    Scheduler::WaiterPtr waiter_;
};

}  // namespace engine
