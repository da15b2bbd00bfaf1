#include "engine/input/Physics2DRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

bool InMask(const Collider2D& c, int layerMask) {
    int layer = c.gameObject()->layer();
    return layer < 0 || layer > 31 || ((layerMask >> layer) & 1) != 0;
}

struct Hit {
    Collider2D* collider;
    bool exact;
};

// The collider's bounds on screen, px.
RectF ScreenBounds(const Collider2D& c, const Camera& camera) {
    const RectF b = c.bounds();
    const Vector3 a = camera.WorldToScreenPoint({b.x, b.y, 0.0f});
    const Vector3 z = camera.WorldToScreenPoint({b.x + b.width, b.y + b.height, 0.0f});
    return {std::min(a.x, z.x), std::min(a.y, z.y), std::fabs(z.x - a.x), std::fabs(z.y - a.y)};
}

bool Small(const RectF& r, float minimum) {
    return r.width < minimum || r.height < minimum;
}

// True when the pointer is within the box of `minimum` px around a small collider's centre.
bool WithinTarget(const RectF& r, Vector2 screen, float minimum) {
    const float halfW = std::max(r.width, minimum) * 0.5f, halfH = std::max(r.height, minimum) * 0.5f;
    return std::fabs(screen.x - (r.x + r.width * 0.5f)) <= halfW &&
           std::fabs(screen.y - (r.y + r.height * 0.5f)) <= halfH;
}

}  // namespace

void Physics2DRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out) {
    Camera* camera = Camera::main();
    if (!camera || !camera->pixelRect().Contains(screenPosition)) return;
    Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    const int mask = eventMask & camera->cullingMask;
    const float minimum = minimumTargetCssPixels * Device::CssPixelRatio();
    std::vector<Hit> hits;
    bool onSmallObject = false;
    for (Collider2D* c : Physics2D::Colliders()) {
        if (!c->isActiveAndEnabled() || c->IsMarkedForDestroy() || !InMask(*c, mask)) continue;
        const bool exact = c->OverlapPoint(world.xy());
        if (minimum <= 0.0f) {
            if (exact) hits.push_back({c, true});
            continue;
        }
        const RectF onScreen = ScreenBounds(*c, *camera);
        if (exact) {
            hits.push_back({c, true});
            onSmallObject = onSmallObject || Small(onScreen, minimum);
        } else if (Small(onScreen, minimum) && WithinTarget(onScreen, screenPosition, minimum)) {
            hits.push_back({c, false});
        }
    }
    // A pointer on a small object itself means that one: a neighbour's margin does not take it
    // (a board lying in a small sink leaves the sink its own taps).
    if (onSmallObject) std::erase_if(hits, [](const Hit& h) { return !h.exact; });
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        const int la = a.collider->sortingLayerIndex(), lb = b.collider->sortingLayerIndex();
        if (la != lb) return la > lb;
        const int oa = a.collider->sortingOrder(), ob = b.collider->sortingOrder();
        if (oa != ob) return oa > ob;
        const float za = a.collider->depth(), zb = b.collider->depth();
        if (za != zb) return za < zb;
        if (a.exact != b.exact) return a.exact;
        return Physics2D::IsNearer(*a.collider, *b.collider);
    });
    int index = 0;
    for (const Hit& hit : hits) {
        RaycastResult r;
        r.gameObject = hit.collider->gameObject();
        r.module = this;
        r.sortingLayer = hit.collider->sortingLayerIndex();
        r.sortingOrder = hit.collider->sortingOrder();
        r.depth = hit.collider->depth();
        r.nearMiss = !hit.exact;
        r.index = index++;
        r.screenPosition = screenPosition;
        r.worldPosition = {world.x, world.y, r.depth};
        out.push_back(r);
    }
}

}  // namespace engine
