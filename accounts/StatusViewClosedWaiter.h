#pragma once
// Waits until the status view next reports a button press (completes with true); then read its
// userChoice. The usual pattern is to show and then wait:
//
//     co_await statusView->Show(options);
//     StatusViewClosedWaiter closed(statusView);
//     co_await closed;
//     if (statusView->userChoice == StatusView::UserChoice::SecondButton) ...
//
// Awaiting installs the view's one OnViewClosed callback, replacing an earlier waiter's; the
// callback removes itself before it completes the wait, so code resumed by it may wait again.
// A view that is gone completes the wait at once.
#include "engine/async/TaskCompletionSource.h"
#include "engine/scene/Ref.h"

namespace Orv::Authentication {

class StatusView;

class StatusViewClosedWaiter {
public:
    explicit StatusViewClosedWaiter(engine::Ref<StatusView> statusView) : statusView(statusView) {}

    engine::TaskCompletionSource<bool>::Awaiter operator co_await() const;
    engine::Task<bool> Wait() const;

    engine::Ref<StatusView> statusView;
};

}  // namespace Orv::Authentication
