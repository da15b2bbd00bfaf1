/*
 * Makes a stored tween sequence awaitable by handing it to the shared completion-callback wait.
 */
#include "accounts/SequenceWaiter.h"

#include "accounts/CompletionCallbackWait.h"

namespace Orv::Authentication {

engine::TaskCompletionSource<bool>::Awaiter SequenceWaiter::operator co_await() const {
    return AwaitCompletionCallback(sequence);
}

}  // namespace Orv::Authentication
