#pragma once
// Collider2D: the base of the 2D shapes the pointer query tests. A collider takes part while it is
// enabled on an active object; its shape follows the object's transform (position, rotation,
// scale) and is shifted by `offset` in the object's local units.
#include "engine/render/RectF.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Collider2D : public Component {
public:
    // Centre of the shape in the object's local units.
    Vector2 offset;

    ~Collider2D() override;

    void Fields(FieldVisitor& visitor) override;

    // True when the world point lies inside the shape (its edge included).
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // World-space axis-aligned bounds of the shape.
    virtual RectF bounds() const = 0;

    // Sorting of what the collider belongs to, for "nearest first": the sorting layer position and
    // order of the object's renderer (this object's, else the nearest ancestor's; without one, the
    // "Default" layer and order 0), and the object's world z.
    int sortingLayerIndex() const;
    int sortingOrder() const;
    float depth() const;
    // Grows each time a collider is enabled: equal sorting is broken by the most recent first.
    long long enableSerial() const { return enableSerial_; }

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
    long long enableSerial_ = 0;
};

}  // namespace engine
