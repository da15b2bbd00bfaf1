/*
 * Calls RequireRectTransform as the mask wakes, because its area is a rectangle.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void RectMask2D::Awake() {
    RequireRectTransform(*this);
}

}  // namespace engine::ui
