#pragma once
// IClickable over one of the engine's UI buttons (anything with an `onClick` that takes a listener
// with AddListener and gives it back with RemoveListener), so that WaitUntilClicked and the other
// IClickable users work with them:
//
//     Orv::ButtonClickable accept(*acceptButton);
//     co_await Orv::WaitUntilClicked(accept);
//
// It passes the button's clicks on while both exist; either may go first. A template, so that the
// core module itself does not depend on the UI toolkit: the code using it does.
#include <memory>

#include "core/ClickEvent.h"
#include "core/IClickable.h"
#include "engine/scene/Ref.h"

namespace Orv {

template <class Button>
class ButtonClickable final : public IClickable {
public:
    explicit ButtonClickable(Button& button) : button_(&button) {
        listener_ = button.onClick.AddListener([events = events_] { events->Invoke(); });
    }
    ~ButtonClickable() override {
        if (Button* b = button_.Get()) b->onClick.RemoveListener(listener_);
    }
    ButtonClickable(const ButtonClickable&) = delete;
    ButtonClickable& operator=(const ButtonClickable&) = delete;

    ClickEvent& onClick() override { return *events_; }

private:
    engine::Ref<Button> button_;
    std::shared_ptr<ClickEvent> events_ = std::make_shared<ClickEvent>();
    int listener_ = 0;
};

}  // namespace Orv
