#pragma once
// Task<T>: the awaitable result of asynchronous work on the main thread.
//
//  - Eager: the coroutine runs as soon as it is called, up to its first wait.
//  - Move-only and [[nodiscard]]: a task is awaited, handed to Forget, or kept.
//  - The awaiter resumes on the main thread when the task ends; a failure (exception) travels to it.
//  - Dropping an unfinished task lets it run on; a failure nobody observed is reported through
//    the unobserved-failure handler, never silently lost.
//  - Destroying the frame of an awaiting coroutine (a stopped routine) destroys the task it awaits
//    too, so nothing resumes code whose owner is gone.
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/Coroutine.h"

// WebAssembly without the tail-call feature cannot do symmetric transfer between coroutines.
#ifndef VELMORA_SYMMETRIC_TRANSFER
#ifdef __EMSCRIPTEN__
#define VELMORA_SYMMETRIC_TRANSFER 0
#else
#define VELMORA_SYMMETRIC_TRANSFER 1
#endif
#endif

namespace engine {

// Where failures of tasks that nobody awaited go. The default writes to stderr; every backend
// puts the engine log here before the game starts (BackendLoop::InstallFailurePolicy).
class TaskFailures {
public:
    using Handler = std::function<void(std::exception_ptr)>;
    static void SetUnobservedHandler(Handler handler);
    static void ReportUnobserved(std::exception_ptr failure);
    static std::string Describe(std::exception_ptr failure);
};

template <typename T>
class Task;

namespace detail {

class PromiseBase {
public:
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
#if VELMORA_SYMMETRIC_TRANSFER
        template <typename Promise>
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<Promise> h) noexcept {
            auto& p = h.promise();
            if (p.continuation_) return p.continuation_;
            if (p.detached_) {
                if (p.failure_ && !p.observed_) TaskFailures::ReportUnobserved(p.failure_);
                h.destroy();
            }
            return coro::noop_coroutine();
        }
#else
        // Without tail calls the awaiter is resumed by a plain call; nothing here touches the
        // frame after it, since the awaiter may destroy this task.
        template <typename Promise>
        void await_suspend(coro::coroutine_handle<Promise> h) noexcept {
            auto& p = h.promise();
            if (p.continuation_) {
                p.continuation_.resume();
                return;
            }
            if (p.detached_) {
                if (p.failure_ && !p.observed_) TaskFailures::ReportUnobserved(p.failure_);
                h.destroy();
            }
        }
#endif
        void await_resume() const noexcept {}
    };

    coro::suspend_never initial_suspend() noexcept {
        return {};
    }
    FinalAwaiter final_suspend() noexcept {
        return {};
    }
    void unhandled_exception() noexcept {
        failure_ = std::current_exception();
    }

    void RethrowIfFailed() {
        if (failure_) {
            observed_ = true;
            std::rethrow_exception(failure_);
        }
    }

    coro::coroutine_handle<> continuation_;
    std::exception_ptr failure_;
    bool detached_ = false;
    bool observed_ = false;
    bool orphaned_ = false;
};

template <typename T>
class Promise : public PromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    T TakeResult() {
        RethrowIfFailed();
        return std::move(*value_);
    }
    std::optional<T> value_;
};

template <>
class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult() { RethrowIfFailed(); }
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = coro::coroutine_handle<promise_type>;
    using value_type = T;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool IsCompleted() const { return handle_ && handle_.done(); }
    bool IsFaulted() const { return IsCompleted() && handle_.promise().failure_ != nullptr; }
    std::exception_ptr Failure() const { return handle_ ? handle_.promise().failure_ : nullptr; }

    // The result of a completed task (rethrows its failure). Only valid once IsCompleted().
    T GetResult() { return handle_.promise().TakeResult(); }

    struct Awaiter {
        Handle handle;
        bool suspended = false;
        Awaiter(Handle h) : handle(h) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        // The awaiting frame is destroyed while it waits: the task must not resume it later.
        ~Awaiter() {
            if (suspended && handle && !handle.done()) {
                handle.promise().continuation_ = {};
                handle.promise().orphaned_ = true;
            }
        }
        bool await_ready() const noexcept { return !handle || handle.done(); }
        void await_suspend(coro::coroutine_handle<> awaiting) noexcept {
            suspended = true;
            handle.promise().continuation_ = awaiting;
        }
        T await_resume() {
            suspended = false;
            if (!handle) throw std::logic_error("awaited an empty Task");
            handle.promise().continuation_ = {};
            return handle.promise().TakeResult();
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

    // Destroys a suspended, unfinished coroutine (stopping a routine). Must not be called from
    // inside the coroutine itself.
    void Cancel() {
        if (handle_ && !handle_.done()) {
            handle_.destroy();
            handle_ = {};
        }
    }

private:
    void Release() {
        if (!handle_) return;
        auto& p = handle_.promise();
        if (handle_.done()) {
            if (p.failure_ && !p.observed_) TaskFailures::ReportUnobserved(p.failure_);
            handle_.destroy();
        } else if (p.continuation_ || p.orphaned_) {
            // The coroutine awaiting us is being destroyed: nobody is left to resume.
            handle_.destroy();
        } else {
            p.detached_ = true;  // runs on; frees itself when it ends
        }
        handle_ = {};
    }

    Handle handle_;
};

namespace detail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>{coro::coroutine_handle<Promise<T>>::from_promise(*this)};
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>{coro::coroutine_handle<Promise<void>>::from_promise(*this)};
}
}  // namespace detail

// A task that has already finished with a value (or without one).
template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}
inline Task<void> CompletedTask() {
    co_return;
}

}  // namespace engine
