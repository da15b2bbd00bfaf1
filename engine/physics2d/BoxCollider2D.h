#pragma once
// A rectangle of `size` local units centred on `offset`, turned and scaled with the object.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};

    BoxCollider2D() = default;

    void Fields(FieldVisitor& visitor) override;
    bool OverlapPoint(Vector2 worldPoint) const override;
    RectF bounds() const override;
};

}  // namespace engine
