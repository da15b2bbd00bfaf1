#pragma once
// The dishwashing-liquid bottle next to the sink: a tap puts detergent into the sink.
#include "engine/scene/Ref.h"
#include "kitchen/hand/InteractableObject.h"

namespace Game::Scripts::V2 {

class Sink;

class LiquidSoap : public InteractableObject {
public:
    engine::Ref<Sink> sink;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ClickInteract(InteractableObject* other) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
