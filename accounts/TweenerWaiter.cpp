/*
 * Hands the held tween to AwaitCompletionCallback, whose awaiter is what the co_await expression
 * suspends on.
 */
#include "accounts/TweenerWaiter.h"

#include "accounts/CompletionCallbackWait.h"

namespace Orv::Authentication {

engine::TaskCompletionSource<bool>::Awaiter TweenerWaiter::operator co_await() const {
    return AwaitCompletionCallback(tweener);
}

}  // namespace Orv::Authentication
