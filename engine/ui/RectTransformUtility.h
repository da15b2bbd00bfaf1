#pragma once
// Screen points and rect transforms. `camera` is the one a world-space canvas is seen through;
// null for a screen overlay (whose world space is the screen).
#include "engine/scene/Math.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
public:
    // The screen point in the rect transform's local space (false when it cannot be mapped).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    // The camera for pointer positions over this element: its canvas's event camera (null for overlays).
    static Camera* EventCameraFor(const RectTransform& rect);
};

}  // namespace engine::ui
