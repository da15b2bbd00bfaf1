#include "engine/input/Physics2DRaycaster.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"

namespace engine {

void Physics2DRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out) {
    Camera* camera = Camera::main();
    if (!camera || !camera->pixelRect().Contains(screenPosition)) return;
    Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    auto hits = Physics2D::RaycastAll(world.xy(), eventMask & camera->cullingMask);
    int index = 0;
    for (const auto& hit : hits) {
        RaycastResult r;
        r.gameObject = hit.gameObject();
        r.module = this;
        r.sortingLayer = hit.collider->sortingLayerIndex();
        r.sortingOrder = hit.collider->sortingOrder();
        r.depth = hit.depth;
        r.index = index++;
        r.screenPosition = screenPosition;
        r.worldPosition = {world.x, world.y, hit.depth};
        out.push_back(r);
    }
}

}  // namespace engine
