#pragma once
// The full-screen tap area behind the results pages: every tap raises EndScreenBackgroundClick,
// which moves the pages on.
#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"

namespace Game::Scripts::V2 {

class EndScreenbackgound : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace Game::Scripts::V2
