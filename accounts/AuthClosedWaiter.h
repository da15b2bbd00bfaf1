#pragma once
// Waits until the sign-in panel next closes (completes with true):
//
//     AuthClosedWaiter closed;
//     co_await closed;
//
// Awaiting installs the one sign-in-closed callback of the Auth instance, replacing any earlier
// waiter's; the callback removes itself before it completes the wait, so code resumed by it may
// wait again. Without an Auth instance the wait completes at once.
#include "engine/async/TaskCompletionSource.h"

namespace Orv::Authentication {

class AuthClosedWaiter {
public:
    engine::TaskCompletionSource<bool>::Awaiter operator co_await() const;
    // The same wait as a task, started now.
    engine::Task<bool> Wait() const;
};

}  // namespace Orv::Authentication
