/*
 * Parks each suspended coroutine as a shared waiter in one of six lists and resumes it at most
 * once, when its frame, time or condition comes. An awaiter calls MakeWaiter and then one of the
 * registering functions; the frame loop drives the lists, except that a phase wait brings its own
 * loop callback. Resuming swaps in the waiter's routine, so further waits made by that code belong
 * to the same routine.
 */
#include "engine/async/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/async/Time.h"

namespace engine {
namespace {

struct SchedulerState {
    std::vector<Scheduler::WaiterPtr> nextFrame;
    std::vector<Scheduler::WaiterPtr> scaled;
    std::vector<Scheduler::WaiterPtr> realtime;
    std::vector<Scheduler::WaiterPtr> endOfFrame;
    std::vector<Scheduler::WaiterPtr> predicates;
    std::vector<Scheduler::WaiterPtr> inPhase;
    // MakeWaiter copies this into new waiters; null means the wait belongs to no routine.
    std::shared_ptr<RoutineContext> current;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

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
        // A wait registered in frame 10 is held until frame 11, even if already due. The stamp is
        // tested first, so a predicate is not called here in the frame that registered it.
        if (w->registeredFrame < Time::frameCount() && isDue(*w))
            due.push_back(std::move(w));
        else
            keep.push_back(std::move(w));
    }
    // Must come before the resuming: assigned afterwards, it would overwrite the waits that
    // resumed code has just added.
    list = std::move(keep);
    // Resume checks for dead waiters again, since one resumed earlier in this loop may have
    // stopped the routine of a later one.
    for (auto& w : due) Scheduler::Resume(w);
}

// Absorbs rounding in summed frame times: ten additions of 0.1 give 0.9999999999999999, which
// would miss a due time of 1.0 and cost one more frame.
constexpr double kTimeEpsilon = 1e-9;

// The predicate runs as part of its own routine, so code in it that reads the current context sees
// the right one.
bool Holds(const Scheduler::Waiter& w) {
    auto previous = Scheduler::SwapCurrentContext(w.context);
    bool ready = w.predicate();
    Scheduler::SwapCurrentContext(std::move(previous));
    return ready;
}

}  // namespace

Scheduler::WaiterPtr Scheduler::MakeWaiter(coro::coroutine_handle<> handle) {
    auto w = std::make_shared<Waiter>();
    w->handle = handle;
    w->context = State().current;
    w->registeredFrame = Time::frameCount();
    return w;
}

void Scheduler::AtNextFrame(WaiterPtr waiter) {
    State().nextFrame.push_back(std::move(waiter));
}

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

void Scheduler::InPhase(WaiterPtr waiter, FramePhase phase, std::function<bool()> predicate) {
    waiter->predicate = std::move(predicate);
    // The loop callback holds its own reference; this one lets PendingCount and Clear find the
    // wait.
    State().inPhase.push_back(waiter);
    // One callback per wait, after every other callback of the phase; it leaves once the wait has
    // ended, resumed or not.
    auto id = std::make_shared<int>(0);
    *id = FrameLoop::Add(
        phase,
        [waiter, id] {
            if (!Dead(waiter)) {
                // Registered before the phase ran in this frame, the callback is reached in the
                // same frame and must let it pass.
                if (waiter->registeredFrame >= Time::frameCount()) return;
                if (waiter->predicate && !Holds(*waiter)) return;
            }
            // The phase is still running, so this only marks the entry, and the captured waiter
            // and id stay alive for the lines below.
            FrameLoop::Remove(*id);
            std::erase(State().inPhase, waiter);
            Resume(waiter);
        },
        std::numeric_limits<int>::max());
}

void Scheduler::Resume(const WaiterPtr& waiter) {
    if (Dead(waiter)) return;
    // Set before resuming, because the coroutine may run on and destroy its guard, which would
    // otherwise mark the wait cancelled.
    waiter->resumed = true;
    auto previous = SwapCurrentContext(waiter->context);
    waiter->handle.resume();
    SwapCurrentContext(std::move(previous));
}

// Code resumed by one list may register in a later one, which is then walked in this same pass;
// the frame stamp holds that wait back. Predicates come last and see what the other waits changed.
void Scheduler::RunFrameWaiters() {
    auto& s = State();
    RunList(s.nextFrame, [](const Waiter&) { return true; });
    RunList(s.scaled, [](const Waiter& w) { return Time::time() + kTimeEpsilon >= w.due; });
    RunList(s.realtime, [](const Waiter& w) { return Time::unscaledTime() + kTimeEpsilon >= w.due; });
    RunList(s.predicates, [](const Waiter& w) { return Holds(w); });
}

void Scheduler::RunEndOfFrame() {
    RunList(State().endOfFrame, [](const Waiter&) { return true; });
}

const std::shared_ptr<RoutineContext>& Scheduler::CurrentContext() {
    return State().current;
}

std::shared_ptr<RoutineContext> Scheduler::SwapCurrentContext(std::shared_ptr<RoutineContext> context) {
    std::swap(State().current, context);
    return context;
}

std::size_t Scheduler::PendingCount() {
    auto& s = State();
    std::size_t n = 0;
    for (auto* list : {&s.nextFrame, &s.scaled, &s.realtime, &s.endOfFrame, &s.predicates, &s.inPhase})
        n += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](auto& w) { return !Dead(w); }));
    return n;
}

void Scheduler::Clear() {
    auto& s = State();
    for (auto* list : {&s.nextFrame, &s.scaled, &s.realtime, &s.endOfFrame, &s.predicates, &s.inPhase}) {
        // Phase callbacks and guards may still hold these waiters, so emptying the lists is not
        // enough; the mark makes a later Resume do nothing.
        for (auto& w : *list) w->cancelled = true;
        list->clear();
    }
    s.current.reset();
}

}  // namespace engine
