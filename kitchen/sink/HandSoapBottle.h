#pragma once
// The hand-soap bottle by the sink: a tap with an empty hand soaps the hand.
#include "kitchen/hand/InteractableObject.h"

namespace Game::Scripts::V2 {

class HandSoapBottle : public InteractableObject {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ClickInteract(InteractableObject* other) override;
};

}  // namespace Game::Scripts::V2
