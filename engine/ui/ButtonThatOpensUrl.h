#pragma once
// ButtonThatOpensUrl: when the pointer goes down on its object, opens `url` in the system browser
// (through Application::OpenURL, which opens only web and mail addresses) and then runs
// actionAfterOpeningUrl if one is set. Opening on the press, not the click, keeps the opening
// inside the browser's user gesture, which pop-up blockers require. Disabled, it does nothing.
#include <functional>
#include <string>

#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class ButtonThatOpensUrl : public Component, public IPointerDownHandler {
public:
    std::string url;
    std::function<void()> actionAfterOpeningUrl;

    ButtonThatOpensUrl() = default;

    void OnPointerDown(PointerEventData& eventData) override;
    void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine::ui
