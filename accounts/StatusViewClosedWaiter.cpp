/*
 * Turns the view's closing callback into a completion source that the awaiting coroutine resumes
 * from.
 */
#include "accounts/StatusViewClosedWaiter.h"

#include "accounts/StatusView.h"

namespace Orv::Authentication {

engine::TaskCompletionSource<bool>::Awaiter StatusViewClosedWaiter::operator co_await() const {
    engine::TaskCompletionSource<bool> completion;
    if (StatusView* view = statusView.Get()) {
        engine::Ref<StatusView> owner = statusView;
        view->OnViewClosed = [completion, owner]() {
            // Copied to a local, because clearing OnViewClosed destroys this lambda's captures.
            auto done = completion;
            if (StatusView* v = owner.Get()) v->OnViewClosed = nullptr;
            done.TrySetResult(true);
        };
    } else {
        completion.TrySetResult(true);
    }
    return completion.operator co_await();
}

engine::Task<bool> StatusViewClosedWaiter::Wait() const {
    // Copied into the coroutine, so a temporary waiter may die before the wait ends.
    const StatusViewClosedWaiter self = *this;
    co_return co_await self;
}

}  // namespace Orv::Authentication
