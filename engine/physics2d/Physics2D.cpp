/*
 * Holds the list of enabled colliders and answers point queries over it. RaycastAll filters, tests
 * and sorts; Raycast, OverlapPoint and the screen variant all go through it. Colliders add and
 * remove themselves, and the list stores plain pointers it doesn't own.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>

#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

std::vector<Collider2D*>& List() {
    static std::vector<Collider2D*> colliders;
    return colliders;
}

bool InMask(const Collider2D& c, int layerMask) {
    int layer = c.gameObject()->layer();
    // Layers outside 0 to 31 have no bit and pass every mask; testing the range first also avoids
    // an invalid shift. With the default mask, layer 2 fails and layer 3 passes.
    return layer < 0 || layer > 31 || ((layerMask >> layer) & 1) != 0;
}

}  // namespace

SceneObject* RaycastHit2D::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

bool Physics2D::IsNearer(const Collider2D& a, const Collider2D& b) {
    int la = a.sortingLayerIndex(), lb = b.sortingLayerIndex();
    if (la != lb) return la > lb;
    int oa = a.sortingOrder(), ob = b.sortingOrder();
    if (oa != ob) return oa > ob;
    float za = a.depth(), zb = b.depth();
    if (za != zb) return za < zb;
    // Strictly greater, so a collider is never nearer than itself, as the sort requires of its
    // comparison.
    return a.enableSerial() > b.enableSerial();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 worldPoint, int layerMask) {
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : List()) {
        // A collider awaiting destruction can still be listed, so it is skipped here; these checks
        // also spare the shape test.
        if (!c->isActiveAndEnabled() || c->IsMarkedForDestroy() || !InMask(*c, layerMask)) continue;
        if (c->OverlapPoint(worldPoint)) hits.push_back({c, worldPoint, c->depth()});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return IsNearer(*a.collider, *b.collider);
    });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 worldPoint, int layerMask) {
    auto hits = RaycastAll(worldPoint, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAllFromScreen(Vector2 screenPoint, const Camera* camera,
                                                          int layerMask) {
    if (!camera) camera = Camera::main();
    if (!camera) return {};
    Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    // A layer must be in both masks; passing kAllLayers leaves the camera's mask alone to decide.
    return RaycastAll(world.xy(), layerMask & camera->cullingMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint, int layerMask) {
    return Raycast(worldPoint, layerMask).collider;
}

const std::vector<Collider2D*>& Physics2D::Colliders() {
    // This is the live list: enabling or disabling a collider while iterating over it invalidates
    // the iteration.
    return List();
}

void Physics2D::Register(Collider2D& collider) {
    auto& list = List();
    if (std::find(list.begin(), list.end(), &collider) == list.end()) list.push_back(&collider);
}

void Physics2D::Unregister(Collider2D& collider) {
    std::erase(List(), &collider);
}

}  // namespace engine
