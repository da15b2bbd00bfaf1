/*
 * Runs a task body as a routine whose waits share one RoutineContext. Start makes that context
 * current while the body runs to its first wait, so the waiters created there carry it; Stop flags
 * the context and destroys the coroutine frames.
 */
#include "engine/async/Routine.h"

#include "engine/async/FrameLoop.h"

namespace engine {
namespace {

// `body` is taken by value so that it lives in this coroutine's frame: a lambda's captures must
// outlast each wait inside it.
Task<void> RunRoutine(std::function<Task<void>()> body) {
    try {
        co_await body();
    } catch (...) {
        TaskFailures::ReportUnobserved(std::current_exception());
    }
}

}  // namespace

Routine Routine::Start(std::function<Task<void>()> body) {
    Routine r;
    r.state_ = std::make_shared<State>();
    // Restored below, so a routine started from inside another gives the outer one its context
    // back.
    auto previous = Scheduler::SwapCurrentContext(r.state_->context);
    r.state_->task = RunRoutine(std::move(body));
    Scheduler::SwapCurrentContext(std::move(previous));
    return r;
}

void Routine::Stop() {
    if (!state_ || state_->context->stopped) return;
    state_->context->stopped = true;
    if (Scheduler::CurrentContext() == state_->context) {
        // The routine stops itself: its frame is running, so it is destroyed at the end of the frame.
        auto state = state_;
        // The captured state keeps the task alive until then, even if the last Routine handle is
        // dropped. If the body has finished by that time, Cancel does nothing.
        FrameLoop::DeferToEndOfFrame([state] { state->task.Cancel(); });
    } else {
        state_->task.Cancel();
    }
}

bool Routine::IsRunning() const {
    return state_ && !state_->context->stopped && state_->task.valid() && !state_->task.IsCompleted();
}

}  // namespace engine
