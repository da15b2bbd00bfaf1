#pragma once
// Waits until one running tween sequence completes (with true). A sequence killed before its end
// never completes the wait: use it for sequences nothing else kills.
#include <utility>
#include "engine/async/TaskCompletionSource.h"

#include "engine/tween/Sequence.h"

namespace Orv::Authentication {

class SequenceWaiter {
public:
    explicit SequenceWaiter(engine::Sequence sequence) : sequence(std::move(sequence)) {}

    engine::TaskCompletionSource<bool>::Awaiter operator co_await() const;

    engine::Sequence sequence;
};

}  // namespace Orv::Authentication
