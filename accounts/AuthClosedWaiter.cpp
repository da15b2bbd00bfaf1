/*
 * Turns the closing of the sign-in panel into something a coroutine can await, by storing a
 * callback that completes a shared completion source.
 */
#include "accounts/AuthClosedWaiter.h"

#include "accounts/Auth.h"

namespace Orv::Authentication {

engine::TaskCompletionSource<bool>::Awaiter AuthClosedWaiter::operator co_await() const {
    engine::TaskCompletionSource<bool> completion;
    if (Auth* auth = Auth::Instance()) {
        engine::Ref<Auth> owner(auth);
        auth->onAuthClosed = [completion, owner]() {
            // Copied out first: clearing onAuthClosed can destroy this lambda along with its
            // captured completion.
            auto done = completion;
            if (Auth* a = owner.Get()) a->onAuthClosed = nullptr;
            done.TrySetResult(true);
        };
    } else {
        completion.TrySetResult(true);
    }
    return completion.operator co_await();
}

engine::Task<bool> AuthClosedWaiter::Wait() const {
    const AuthClosedWaiter self = *this;
    co_return co_await self;
}

}  // namespace Orv::Authentication
