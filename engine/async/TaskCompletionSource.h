#pragma once
// A task completed from outside: a network reply, a button click, a callback-style API.
// Awaiters resume (in registration order) inside SetResult / SetException.
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"

namespace engine {

namespace detail {

template <typename T>
struct CompletionValue {
    std::optional<T> value;
};
template <>
struct CompletionValue<void> {};

// Shared by the value and the void source: completion, failure, awaiting. Only how a result is
// set and handed out differs.
template <typename T>
class CompletionSourceBase {
protected:
    struct State : CompletionValue<T> {
        std::exception_ptr failure;
        bool completed = false;
        std::vector<Scheduler::WaiterPtr> waiters;
    };

public:
    CompletionSourceBase() : state_(std::make_shared<State>()) {}

    bool IsCompleted() const { return state_->completed; }
    bool IsFaulted() const { return state_->completed && state_->failure != nullptr; }

    bool TrySetException(std::exception_ptr failure) {
        if (state_->completed) return false;
        state_->failure = failure;
        Complete();
        return true;
    }
    void SetException(std::exception_ptr failure) {
        if (!TrySetException(failure)) ThrowCompleted();
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        WaiterGuard guard;
        bool await_ready() const noexcept { return state->completed; }
        void await_suspend(coro::coroutine_handle<> h) {
            guard = Scheduler::MakeWaiter(h);
            state->waiters.push_back(guard.get());
        }
        T await_resume() {
            if (state->failure) std::rethrow_exception(state->failure);
            if constexpr (!std::is_void_v<T>) return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_, {}}; }

protected:
    static void ThrowCompleted() { throw std::logic_error("TaskCompletionSource already completed"); }
    void Complete() {
        state_->completed = true;
        auto waiters = std::move(state_->waiters);
        auto keepAlive = state_;
        for (auto& w : waiters) Scheduler::Resume(w);
    }
    std::shared_ptr<State> state_;
};

}  // namespace detail

template <typename T = void>
class TaskCompletionSource : public detail::CompletionSourceBase<T> {
public:
    bool TrySetResult(T value) {
        if (this->state_->completed) return false;
        this->state_->value.emplace(std::move(value));
        this->Complete();
        return true;
    }
    void SetResult(T value) {
        if (!TrySetResult(std::move(value))) this->ThrowCompleted();
    }

    // A task that ends when this source completes.
    Task<T> GetTask() const {
        // g++ 12 destroys a brace-initialised temporary in a co_await expression twice; await a
        // named copy of the source instead.
        TaskCompletionSource self = *this;
        // The local copy lives in the task's frame and keeps the State alive while it waits. A
        // stored failure is rethrown here and becomes the task's own failure.
        co_return co_await self;
    }
};

template <>
class TaskCompletionSource<void> : public detail::CompletionSourceBase<void> {
public:
    bool TrySetResult() {
        if (state_->completed) return false;
        Complete();
        return true;
    }
    void SetResult() {
        if (!TrySetResult()) ThrowCompleted();
    }

    Task<void> GetTask() const {
        TaskCompletionSource self = *this;  // see the note in the primary template
        co_await self;
    }
};

}  // namespace engine
