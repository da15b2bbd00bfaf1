#pragma once
// Colours blend per component, alpha included. The blend is not clamped, like every other value:
// back and elastic curves overshoot (the renderer clamps what it draws).
#include "engine/scene/Math.h"
#include "engine/tween/TweenValue.h"

namespace engine {

template <>
struct TweenValue<Color> {
    static Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static Color Offset(const Color& base, const Color& offset, float amount) {
        return {base.r + offset.r * amount, base.g + offset.g * amount, base.b + offset.b * amount,
                base.a + offset.a * amount};
    }
};

}  // namespace engine
