#pragma once
// Waits until one running tween completes (with true). A tween killed before its end never
// completes the wait: use it for tweens nothing else kills.
#include <utility>
#include "engine/async/TaskCompletionSource.h"

#include "engine/tween/Tween.h"

namespace Orv::Authentication {

class TweenerWaiter {
public:
    explicit TweenerWaiter(engine::Tween tweener) : tweener(std::move(tweener)) {}

    engine::TaskCompletionSource<bool>::Awaiter operator co_await() const;

    engine::Tween tweener;
};

}  // namespace Orv::Authentication
