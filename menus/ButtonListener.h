#pragma once
// One listener on a button's click, taken off again by Remove (or when the holder goes). The
// button may outlive the component that listens to it, so the holder keeps a weak handle.
#include <functional>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

class ButtonListener {
public:
    ButtonListener() = default;
    ~ButtonListener() { Remove(); }
    ButtonListener(const ButtonListener&) = delete;
    ButtonListener& operator=(const ButtonListener&) = delete;

    // Replaces any listener held before; a null button listens to nothing.
    void Listen(engine::ui::Button* button, std::function<void()> onClick);
    void Remove();
    engine::ui::Button* button() const { return button_.Get(); }

private:
    engine::Ref<engine::ui::Button> button_;
    int id_ = 0;
};
