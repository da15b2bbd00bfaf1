/*
 * Remembers the fallen slice, then activates the button's object; in that order, whatever runs on
 * activation already finds droppedBread set.
 */
#include "kitchen/DroppedBreadButton.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/Bread.h"
#include "kitchen/Hand.h"

namespace Game::Scripts::V2 {

void DroppedBreadButton::Fields(engine::FieldVisitor& v) {
    v.Field("hand", hand);
    v.Field("camera", camera);
}

void DroppedBreadButton::ActivateButtonForBread(Bread* bread) {
    droppedBread = bread;
    gameObject()->SetActive(true);
}

}  // namespace Game::Scripts::V2
