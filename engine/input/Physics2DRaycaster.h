#pragma once
// The world part of pointer routing: the 2D colliders under the pointer, seen through the main
// camera (only where the pointer is inside that camera's viewport, only on layers it draws and in
// `eventMask`). The event system owns one and asks it after the UI.
//
// A finger needs a target of about 44 × 44 CSS pixels whatever the art's size on this screen: a
// collider that shows smaller than `minimumTargetCssPixels` on screen also takes the pointer within
// a box of that size around its centre. Such a near miss is sorted like a hit (nearest first; a
// true hit first where they are level), and counts not at all where the pointer is on another
// small object: a small thing lying on a large surface takes the taps around it, and small
// neighbours keep their own.
#include "engine/input/PointerRaycaster.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

class Physics2DRaycaster : public PointerRaycaster {
public:
    static constexpr float kMinimumTargetCssPixels = 44.0f;

    int eventMask = Physics2D::kDefaultRaycastLayers;
    // 0 switches the near misses off.
    float minimumTargetCssPixels = kMinimumTargetCssPixels;

    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out) override;
};

}  // namespace engine
