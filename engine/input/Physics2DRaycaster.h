#pragma once
// The world part of pointer routing: the 2D colliders under the pointer, seen through the main
// camera (only where the pointer is inside that camera's viewport, only on layers it draws and in
// `eventMask`). The event system owns one and asks it after the UI.
#include "engine/input/PointerRaycaster.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

class Physics2DRaycaster : public PointerRaycaster {
public:
    int eventMask = Physics2D::kDefaultRaycastLayers;

    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out) override;
};

}  // namespace engine
