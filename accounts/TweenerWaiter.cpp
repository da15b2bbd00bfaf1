#include "accounts/TweenerWaiter.h"

namespace Orv::Authentication {

engine::TaskCompletionSource<bool>::Awaiter TweenerWaiter::operator co_await() const {
    engine::TaskCompletionSource<bool> completion;
    engine::Tween tween = tweener;
    if (tween.IsComplete())
        completion.TrySetResult(true);
    else
        tween.OnComplete([completion]() mutable { completion.TrySetResult(true); });
    return completion.operator co_await();
}

}  // namespace Orv::Authentication
