#pragma once
// What a graphic is told when its canvas draws it: where its commands go, the map from world (or
// overlay canvas) space to screen pixels, the cascaded group opacity, and the canvas's sorting.
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"

namespace engine::ui {

struct UIDrawContext {
    DrawList* out = nullptr;
    // World → screen pixels (the identity for a screen overlay, whose world space is the screen).
    Affine2D worldToScreen;
    // Product of the canvas group alphas above the element being drawn.
    float alpha = 1.0f;
    // Sorting of world-space canvases (every command of one canvas shares it, so the draw list
    // keeps the hierarchy's order).
    int sortingLayer = 0;
    int sortingOrder = 0;
    float depth = 0.0f;
};

}  // namespace engine::ui
