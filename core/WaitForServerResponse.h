#pragma once
// Frame waits on a response task, for routines that advance once per frame:
//
//     WaitForServerResponse<> wait(Auth::Logout());          // a task of ServerResponse<> or <int>
//     co_await wait;                                          // or poll wait.keepWaiting()
//     if (!wait.success()) ShowError(wait.message());
//
//     WaitForServerResponse<Profile> profile(LoadProfile()); // a task of ServerResponse<Profile>
//     co_await profile;
//     if (auto data = profile.data()) Show(*data);
//
// The object owns the task. A task that has already ended is read at once; one that ended in
// failure raises that failure to the maker of the object. A task that ends later records its
// failure in error() instead. The waiting routine resumes at the next frame's waits after the
// task ends. The object may die first: the task then runs on to its end unobserved.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/ServerResponse.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"

namespace Orv {

namespace detail {

// One wait of one routine on a response wait object; the object may be awaited again.
template <class State>
struct ResponseAwaiter {
    std::shared_ptr<State> state;
    engine::WaiterGuard guard;
    bool await_ready() const noexcept { return state->completed; }
    void await_suspend(engine::coro::coroutine_handle<> handle) {
        guard = engine::Scheduler::MakeWaiter(handle);
        engine::Scheduler::WhenTrue(guard.get(), [state = state] { return state->completed; });
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

template <class T = void>
class WaitForServerResponse;

template <>
class WaitForServerResponse<void> {
public:
    explicit WaitForServerResponse(engine::Task<ServerResponse<>> task);
    explicit WaitForServerResponse(engine::Task<ServerResponse<int>> task);

    bool completed() const { return state_->completed; }
    std::exception_ptr error() const { return state_->error; }
    // The envelope's message; empty while waiting or after a failure.
    const std::string& message() const { return state_->message; }
    // Completed without a failure (whatever the envelope's `success` says).
    bool success() const { return state_->completed && !state_->error; }
    bool keepWaiting() const { return !state_->completed; }

private:
    struct State {
        bool completed = false;
        std::exception_ptr error;
        std::string message;
    };

public:
    detail::ResponseAwaiter<State> operator co_await() const {
        return detail::ResponseAwaiter<State>{state_, {}};
    }

private:
    template <class Envelope>
    void Begin(engine::Task<Envelope> task);
    template <class Envelope>
    static engine::Task<void> Watch(engine::Task<Envelope> task, std::shared_ptr<State> state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
    engine::Task<void> watcher_;
};

template <class T>
class WaitForServerResponse {
public:
    explicit WaitForServerResponse(engine::Task<ServerResponse<T>> task) {
        if (task.IsCompleted()) {
            state_->response.emplace(task.GetResult());  // rethrows the task's failure
            state_->completed = true;
        } else {
            watcher_ = Watch(std::move(task), state_);
        }
    }

    bool completed() const { return state_->completed; }
    std::exception_ptr error() const { return state_->error; }
    const std::optional<ServerResponse<T>>& response() const { return state_->response; }
    std::optional<T> data() const {
        if (!state_->response) return std::nullopt;
        return state_->response->data;
    }
    std::optional<std::string> message() const {
        if (!state_->response) return std::nullopt;
        return state_->response->message;
    }
    // An envelope arrived and says success.
    bool success() const { return state_->response && state_->response->success; }
    bool keepWaiting() const { return !state_->completed; }

private:
    struct State {
        bool completed = false;
        std::exception_ptr error;
        std::optional<ServerResponse<T>> response;
    };

public:
    detail::ResponseAwaiter<State> operator co_await() const {
        return detail::ResponseAwaiter<State>{state_, {}};
    }

private:
    static engine::Task<void> Watch(engine::Task<ServerResponse<T>> task, std::shared_ptr<State> state) {
        try {
            state->response.emplace(co_await task);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->completed = true;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    engine::Task<void> watcher_;
};

}  // namespace Orv
