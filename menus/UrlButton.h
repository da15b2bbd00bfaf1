#pragma once
// A link: opens `url` in the system browser when the pointer goes down on it (on the press, so that
// the opening stays within the browser's user gesture that pop-up blockers ask for). Only web and
// mail addresses are opened (Application::OpenURL). Disabled, it does nothing.
#include <string>

#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"

class UrlButton : public engine::Component, public engine::IPointerDownHandler {
public:
    std::string url;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    // What a press does; the plain link opens `url`.
    virtual void OnPressed();
    // True when the address was handed to the browser.
    bool OpenUrl();
};
