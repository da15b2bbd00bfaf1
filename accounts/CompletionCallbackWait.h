#pragma once
// What the tween and sequence waiters share: the tween's completion callback completes the wait
// (at once when it has already completed).
#include "engine/async/TaskCompletionSource.h"

namespace Orv::Authentication {

template <class Tweenlike>
engine::TaskCompletionSource<bool>::Awaiter AwaitCompletionCallback(Tweenlike tween) {
    engine::TaskCompletionSource<bool> completion;
    if (tween.IsComplete())
        completion.TrySetResult(true);
    else
        tween.OnComplete([completion]() mutable { completion.TrySetResult(true); });
    return completion.operator co_await();
}

}  // namespace Orv::Authentication
