#pragma once
// One object under the pointer, as a raycaster found it.
#include "engine/scene/Math.h"

namespace engine {

class PointerRaycaster;
class SceneObject;

struct RaycastResult {
    SceneObject* gameObject = nullptr;
    PointerRaycaster* module = nullptr;
    // Screen overlay (UI drawn over everything) rather than world content.
    bool overlay = false;
    // Part of a canvas (overlay or world space) rather than a collider.
    bool ui = false;
    // Overlays: the canvas's sorting order. World content: sorting layer position, order, world z.
    int sortingLayer = 0;
    int sortingOrder = 0;
    float depth = 0.0f;
    // Outside the object's shape but within its minimum touch target (see Physics2DRaycaster).
    bool nearMiss = false;
    // Position among the results of its raycaster for equal sorting (0 is on top).
    int index = 0;
    Vector2 screenPosition;
    // Where it was hit: world units, or canvas units for a screen overlay.
    Vector3 worldPosition;

    // True when this result is in front of `other`: overlays before world content; overlays by
    // higher sorting order, world content by higher layer, higher order, then smaller z, then a true hit
    // before a near miss; then by index.
    bool InFrontOf(const RaycastResult& other) const;
};

}  // namespace engine
