/*
 * Parks suspended coroutines in five lists, one per kind of wait, and resumes the due ones when
 * the frame loop asks. MakeWaiter stamps a waiter with the current routine context and frame
 * number, a registering call files it, and RunList later filters its list and passes the due
 * waiters to Resume. The current context is swapped in around each resume and predicate, so waits
 * begun inside belong to the right routine.
 */
#include "engine/async/Scheduler.h"

#include <algorithm>

#include "engine/async/Time.h"

namespace engine {
namespace {

struct SchedulerState {
    std::vector<Scheduler::WaiterPtr> nextFrame;
    std::vector<Scheduler::WaiterPtr> scaled;
    std::vector<Scheduler::WaiterPtr> realtime;
    std::vector<Scheduler::WaiterPtr> endOfFrame;
    std::vector<Scheduler::WaiterPtr> predicates;
    std::shared_ptr<RoutineContext> current;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

// Tested when a list is filtered and again in Resume, since a waiter resumed earlier in the same
// batch may stop or destroy a later one.
bool Dead(const Scheduler::WaiterPtr& w) {
    return w->cancelled || w->resumed || (w->context && w->context->stopped);
}

// Takes the waiters that are due out of the list (keeping registration order) and resumes them.
// Waiters added while resuming go to the list again and wait for the next frame.
template <typename IsDue>
void RunList(std::vector<Scheduler::WaiterPtr>& list, IsDue isDue) {
    std::vector<Scheduler::WaiterPtr> due;
    std::vector<Scheduler::WaiterPtr> keep;
    for (auto& w : list) {
        if (Dead(w)) continue;
        // A wait lasts at least until the next frame: one registered in frame 10 fails 10 < 10 and
        // is first considered in frame 11, however short its delay.
        if (w->registeredFrame < Time::frameCount() && isDue(*w))
            due.push_back(std::move(w));
        else
            keep.push_back(std::move(w));
    }
    // The list must be replaced before anything is resumed; resumed coroutines push new waiters
    // straight into it.
    list = std::move(keep);
    for (auto& w : due) Scheduler::Resume(w);
}

// Absorbs rounding in the summed frame times: ten steps of 0.1 add up to slightly less than 1.0,
// which would cost a one-second delay an extra frame.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

Scheduler::WaiterPtr Scheduler::MakeWaiter(coro::coroutine_handle<> handle) {
    auto w = std::make_shared<Waiter>();
    w->handle = handle;
    w->context = State().current;
    w->registeredFrame = Time::frameCount();
    return w;
}

void Scheduler::AtNextFrame(WaiterPtr waiter) { State().nextFrame.push_back(std::move(waiter)); }

// `due` is a point on the scaled clock, not a length: a 0.5 second delay begun at 2.0 passes 2.5.
void Scheduler::AtScaledTime(WaiterPtr waiter, double due) {
    waiter->due = due;
    State().scaled.push_back(std::move(waiter));
}

void Scheduler::AtRealtime(WaiterPtr waiter, double due) {
    waiter->due = due;
    State().realtime.push_back(std::move(waiter));
}

void Scheduler::AtEndOfFrame(WaiterPtr waiter) {
    // End of frame is this frame's end, so the frame stamp must not hold it back.
    waiter->registeredFrame = -1;
    State().endOfFrame.push_back(std::move(waiter));
}

void Scheduler::WhenTrue(WaiterPtr waiter, std::function<bool()> predicate) {
    waiter->predicate = std::move(predicate);
    State().predicates.push_back(std::move(waiter));
}

void Scheduler::Resume(const WaiterPtr& waiter) {
    if (Dead(waiter)) return;
    // Set before resuming, because the coroutine may destroy its WaiterGuard while it runs, and
    // the guard cancels waiters not yet marked resumed. It also blocks a second resume.
    waiter->resumed = true;
    // Resumes can nest, as when one routine completes a source another awaits, so the caller's
    // context is put back afterwards.
    auto previous = SwapCurrentContext(waiter->context);
    waiter->handle.resume();
    SwapCurrentContext(std::move(previous));
}

// A coroutine resumed from one list may register in a later one during this pass; its fresh frame
// stamp holds it there until the next frame.
void Scheduler::RunFrameWaiters() {
    auto& s = State();
    RunList(s.nextFrame, [](const Waiter&) { return true; });
    RunList(s.scaled, [](const Waiter& w) { return Time::time() + kTimeEpsilon >= w.due; });
    RunList(s.realtime, [](const Waiter& w) { return Time::unscaledTime() + kTimeEpsilon >= w.due; });
    RunList(s.predicates, [](const Waiter& w) {
        // The predicate is the routine's own code, so it runs under that routine's context.
        auto previous = SwapCurrentContext(w.context);
        bool ready = w.predicate();
        SwapCurrentContext(std::move(previous));
        return ready;
    });
}

void Scheduler::RunEndOfFrame() {
    RunList(State().endOfFrame, [](const Waiter&) { return true; });
}

const std::shared_ptr<RoutineContext>& Scheduler::CurrentContext() { return State().current; }

// The by-value parameter takes the new context in and, after the swap, carries the old one out.
std::shared_ptr<RoutineContext> Scheduler::SwapCurrentContext(std::shared_ptr<RoutineContext> context) {
    std::swap(State().current, context);
    return context;
}

// Dead waiters stay listed until the next RunList over their list, so they are filtered out of the
// count.
std::size_t Scheduler::PendingCount() {
    auto& s = State();
    std::size_t n = 0;
    for (auto* list : {&s.nextFrame, &s.scaled, &s.realtime, &s.endOfFrame, &s.predicates})
        n += static_cast<std::size_t>(std::count_if(list->begin(), list->end(), [](auto& w) { return !Dead(w); }));
    return n;
}

void Scheduler::Clear() {
    auto& s = State();
    for (auto* list : {&s.nextFrame, &s.scaled, &s.realtime, &s.endOfFrame, &s.predicates}) {
        // Others may still share the waiter; the mark turns a later Resume on it into a no-op. The
        // coroutine frame itself is not destroyed here.
        for (auto& w : *list) w->cancelled = true;
        list->clear();
    }
    s.current.reset();
}

}  // namespace engine
