/*
 * Hands the focus flag to the field visitor under its own name.
 */
#include "kitchen/hand/FocusPoint.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void FocusPoint::Fields(engine::FieldVisitor& v) {
    v.Field("stationFocusedOn", stationFocusedOn);
}

}  // namespace Game::Scripts::V2
