#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size.
#include <algorithm>

#include "engine/scene/Math.h"

namespace engine {

struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    constexpr bool Overlaps(const RectF& o) const {
        return x <= o.xMax() && o.x <= xMax() && y <= o.yMax() && o.y <= yMax();
    }
    // The smallest rectangle holding both (an empty rectangle holds nothing).
    constexpr RectF Union(const RectF& o) const {
        float x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(xMax(), o.xMax()) - x0, std::max(yMax(), o.yMax()) - y0};
    }
    constexpr bool operator==(const RectF&) const = default;
};

}  // namespace engine
