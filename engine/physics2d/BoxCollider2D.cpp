/*
 * Answers the point query by carrying the world point into local space, where the box is
 * axis-aligned, and its bounds by carrying the four corners the other way.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldVisitor.h"

namespace engine {

void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v.Field("size", size);
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    const Transform* t = transform();
    Vector3 scale = t->lossyScale();
    // A collapsed axis has no area (and no inverse to test against).
    if (std::fabs(scale.x) < 1e-9f || std::fabs(scale.y) < 1e-9f) return false;
    // The point takes the object's own z, so a difference in depth can't leak into local x or y
    // when the object is tilted.
    Vector3 local = t->InverseTransformPoint({worldPoint.x, worldPoint.y, t->position().z});
    float dx = std::fabs(local.x - offset.x), dy = std::fabs(local.y - offset.y);
    // A little slack so that points on the edge count despite rounding through the transform.
    constexpr float kSlack = 1e-4f;
    // The absolute size lets a negative size act like a positive one: size 1 or -1 reaches 0.5
    // each way from the offset.
    return dx <= std::fabs(size.x) * 0.5f + kSlack && dy <= std::fabs(size.y) * 0.5f + kSlack;
}

RectF BoxCollider2D::bounds() const {
    const Transform* t = transform();
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Vector2 corners[4] = {{offset.x - hx, offset.y - hy},
                          {offset.x + hx, offset.y - hy},
                          {offset.x + hx, offset.y + hy},
                          {offset.x - hx, offset.y + hy}};
    // Seeded from a real corner, since starting at zero would stretch the bounds to the world
    // origin.
    Vector2 first = t->TransformPoint(corners[0]).xy();
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (auto& c : corners) {
        Vector2 p = t->TransformPoint(c).xy();
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
