#pragma once
// How a tween blends values of one type. Any type with a + b, a - b and a * float works as it is;
// a type without those operators specialises this template next to its own definition.
namespace engine {

template <typename T>
struct TweenValue {
    static T Lerp(const T& from, const T& to, float t) { return from + (to - from) * t; }
    // `base` moved `amount` times along `offset` (punches).
    static T Offset(const T& base, const T& offset, float amount) { return base + offset * amount; }
};

}  // namespace engine
