#pragma once
// Something that finds what lies under a screen point: the UI's canvases, the world's colliders.
// The event system asks every registered raycaster and merges what they found (RaycastResult).
#include <vector>

#include "engine/input/RaycastResult.h"
#include "engine/scene/Math.h"

namespace engine {

class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    // Appends what lies under `screenPosition` (pixels, origin bottom left), front first.
    virtual void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out) = 0;
};

}  // namespace engine
