#pragma once
// A frame wait that holds a routine until the clickable has been clicked once:
//
//     co_await WaitUntilClicked(acceptButton);
//
// It starts listening when made, so a click between making it and awaiting it counts. The
// waiting routine resumes at the next frame's waits, like every frame wait. The clickable may be
// destroyed first: the wait then simply never ends (the routine stops with its owner).
#include <memory>

#include "core/IClickable.h"
#include "engine/async/Scheduler.h"

namespace Orv {

class WaitUntilClicked {
public:
    explicit WaitUntilClicked(IClickable& clickable);

    bool clicked() const { return *clicked_; }
    bool keepWaiting() const { return !*clicked_; }

    bool await_ready() const noexcept { return *clicked_; }
    void await_suspend(engine::coro::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<bool> clicked_ = std::make_shared<bool>(false);
    ClickEvent::Subscription subscription_;
    engine::WaiterGuard guard_;
};

}  // namespace Orv
