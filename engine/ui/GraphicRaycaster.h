#pragma once
// The UI part of pointer routing: the graphics under a screen point, for every canvas. A graphic
// counts when it is a raycast target, every canvas group above it blocks raycasts, the point is in
// its rectangle and inside every mask above it. Overlays come before world content; within a
// canvas, what is drawn later (on top) comes first.
#include "engine/input/PointerRaycaster.h"

namespace engine::ui {

class GraphicRaycaster : public PointerRaycaster {
public:
    // The one the canvases register with the event system.
    static GraphicRaycaster& Instance();

    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out) override;
};

}  // namespace engine::ui
