/*
 * Lets a coroutine await a click: the subscription sets a shared flag, and the scheduler tests
 * that flag to decide when to resume.
 */
#include "core/WaitUntilClicked.h"

namespace Orv {

// clicked_ is declared before subscription_, so the flag exists when the lambda copies its
// pointer.
WaitUntilClicked::WaitUntilClicked(IClickable& clickable)
    : subscription_(clickable.onClick().Subscribe([clicked = clicked_] { *clicked = true; })) {}

void WaitUntilClicked::await_suspend(engine::coro::coroutine_handle<> handle) {
    guard_ = engine::Scheduler::MakeWaiter(handle);
    engine::Scheduler::WhenTrue(guard_.get(), [clicked = clicked_] { return *clicked; });
}

}  // namespace Orv
