/*
 * Takes the message out of a response task, either at once when the task has ended or through a
 * watcher coroutine that finishes later. Both constructors share Begin, whatever their envelope
 * type. Results go into a State held by shared pointer, so the watcher can still write after the
 * wait object is gone.
 */
#include "core/WaitForServerResponse.h"

namespace Orv {

WaitForServerResponse<void>::WaitForServerResponse(engine::Task<ServerResponse<>> task) {
    Begin(std::move(task));
}

WaitForServerResponse<void>::WaitForServerResponse(engine::Task<ServerResponse<int>> task) {
    Begin(std::move(task));
}

template <class Envelope>
void WaitForServerResponse<void>::Begin(engine::Task<Envelope> task) {
    if (task.IsCompleted()) {
        state_->message = task.GetResult().message;  // rethrows the task's failure
        state_->completed = true;
    } else {
        watcher_ = Watch(std::move(task), state_);
    }
}

template <class Envelope>
engine::Task<void> WaitForServerResponse<void>::Watch(engine::Task<Envelope> task,
                                                      std::shared_ptr<State> state) {
    try {
        Envelope envelope = co_await task;
        state->message = envelope.message;
    } catch (...) {
        state->error = std::current_exception();
    }
    // Set last, after message or error, because waiting routines poll this flag and then read the
    // others.
    state->completed = true;
}

}  // namespace Orv
