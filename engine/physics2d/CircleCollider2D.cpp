/*
 * Works in world space throughout: the centre and radius are derived from the transform on each
 * call, and both the point test and the bounds build on them.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldVisitor.h"

namespace engine {

void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v.Field("radius", radius);
}

Vector2 CircleCollider2D::worldCenter() const {
    return transform()->TransformPoint(offset).xy();
}

float CircleCollider2D::worldRadius() const {
    Vector3 s = transform()->lossyScale();
    // With radius 0.5 and scale (2, -3) this gives 1.5.
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    float r = worldRadius();
    // Without this a zero radius would still contain its own centre.
    if (r <= 0.0f) return false;
    return (worldPoint - worldCenter()).sqrMagnitude() <= r * r * (1.0f + 1e-5f);
}

RectF CircleCollider2D::bounds() const {
    Vector2 c = worldCenter();
    float r = worldRadius();
    return {c.x - r, c.y - r, 2.0f * r, 2.0f * r};
}

}  // namespace engine
