#pragma once
// A disc of `radius` local units centred on `offset`. A non-uniformly scaled object keeps a round
// shape, scaled by the larger of its two scales.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    CircleCollider2D() = default;

    void Fields(FieldVisitor& visitor) override;
    bool OverlapPoint(Vector2 worldPoint) const override;
    RectF bounds() const override;

    Vector2 worldCenter() const;
    float worldRadius() const;
};

}  // namespace engine
