#pragma once
// The kitchen radio: a press on it raises RadioClickedEvent.
#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"

namespace Game::Scripts::V2 {

class Radio : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace Game::Scripts::V2
