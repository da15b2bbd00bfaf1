/*
 * Forwards a click to the linked sink's AddDishwashingLiquid, which itself ignores repeats;
 * without a sink the click does nothing.
 */
#include "kitchen/sink/LiquidSoap.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/sink/Sink.h"

namespace Game::Scripts::V2 {

void LiquidSoap::Fields(engine::FieldVisitor& v) {
    InteractableObject::Fields(v);
    v.Field("sink", sink);
}

void LiquidSoap::OnPointerClick(engine::PointerEventData&) {
    if (auto* s = sink.Get()) s->AddDishwashingLiquid();
}

void LiquidSoap::ClickInteract(InteractableObject*) {}

}  // namespace Game::Scripts::V2
