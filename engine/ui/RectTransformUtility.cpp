/*
 * Maps points between the screen and an element's space, and finds the camera to do it with.
 * Without a camera, world x and y are taken as screen coordinates directly.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    // The point takes the element's own world z, with or without a camera.
    Vector3 world{screen.x, screen.y, rect.position().z};
    if (camera) {
        Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
        world = {w.x, w.y, rect.position().z};
    }
    Vector3 scale = rect.lossyScale();
    // A rectangle flattened on x or y has no inverse mapping; `local` is then left untouched.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    local = rect.InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return world.xy();
    return camera->WorldToScreenPoint(world).xy();
}

// The nearest enabled canvas wins, starting at the element itself; disabled ones are passed over.
Camera* RectTransformUtility::EventCameraFor(const RectTransform& rect) {
    for (const Transform* t = &rect; t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c->eventCamera();
    return nullptr;
}

}  // namespace engine::ui
