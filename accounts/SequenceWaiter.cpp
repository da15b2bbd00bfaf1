#include "accounts/SequenceWaiter.h"

namespace Orv::Authentication {

engine::TaskCompletionSource<bool>::Awaiter SequenceWaiter::operator co_await() const {
    engine::TaskCompletionSource<bool> completion;
    engine::Sequence tween = sequence;
    if (tween.IsComplete())
        completion.TrySetResult(true);
    else
        tween.OnComplete([completion]() mutable { completion.TrySetResult(true); });
    return completion.operator co_await();
}

}  // namespace Orv::Authentication
