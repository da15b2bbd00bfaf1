/*
 * Builds the tweens that animate a Transform, each from a way to read a value, a way to write it,
 * a target and a duration. Whole-value moves, scales and rotations pass a pair of Transform member
 * functions to To, while single axes and punches supply their own closures. Those closures look
 * the transform up through a Ref on every call, so it may be destroyed mid-tween.
 */
#include "engine/tween/SceneTweens.h"

namespace engine::Tweens {
namespace {

// One axis of a position, the other axes read fresh on every write so that a tween of x and one of
// y can run side by side.
template <bool World, int Axis>
Tween MoveAxis(Transform& transform, float to, float duration) {
    // The closures outlive this call, so they hold a handle that resolves to null after
    // destruction, not the bare reference.
    Ref<Transform> ref(&transform);
    auto read = [](const Transform& t) { return World ? t.position() : t.localPosition(); };
    return To<float>(
               [ref, read] {
                   auto* t = ref.Get();
                   if (!t) return 0.0f;
                   Vector3 p = read(*t);
                   return Axis == 0 ? p.x : p.y;
               },
               [ref, read](const float& v) {
                   auto* t = ref.Get();
                   if (!t) return;
                   // Only the chosen axis changes: with p at (2, 5, 1), Axis 0 and v = 3, (3, 5,
                   // 1) is written back.
                   Vector3 p = read(*t);
                   (Axis == 0 ? p.x : p.y) = v;
                   // Must write in the space that read used, or a parent's transform would shift
                   // the untouched axes.
                   if constexpr (World)
                       t->SetPosition(p);
                   else
                       t->SetLocalPosition(p);
               },
               to, duration)
        .SetLink(Link(ref))
        .SetMotion();
}

}  // namespace

Tween Move(Transform& transform, Vector3 to, float duration) {
    return To(transform, &Transform::position, &Transform::SetPosition, to, duration);
}
Tween MoveX(Transform& transform, float x, float duration) {
    return MoveAxis<true, 0>(transform, x, duration);
}
Tween MoveY(Transform& transform, float y, float duration) {
    return MoveAxis<true, 1>(transform, y, duration);
}

Tween MoveLocal(Transform& transform, Vector3 to, float duration) {
    return To(transform, &Transform::localPosition, &Transform::SetLocalPosition, to, duration);
}
Tween MoveLocalX(Transform& transform, float x, float duration) {
    return MoveAxis<false, 0>(transform, x, duration);
}
Tween MoveLocalY(Transform& transform, float y, float duration) {
    return MoveAxis<false, 1>(transform, y, duration);
}

Tween Scale(Transform& transform, Vector3 to, float duration) {
    return To(transform, &Transform::localScale, &Transform::SetLocalScale, to, duration);
}
Tween Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vector3{to, to, to}, duration);
}

Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    Ref<Transform> ref(&transform);
    return Punch<Vector3>(
               [ref] {
                   auto* t = ref.Get();
                   // A destroyed transform reads as unit scale; the setter then writes nothing.
                   return t ? t->localScale() : Vector3::one();
               },
               [ref](const Vector3& s) {
                   if (auto* t = ref.Get()) t->SetLocalScale(s);
               },
               punch, duration, vibrato, elasticity)
        .SetLink(Link(ref))
        .SetMotion();
}

Tween Rotate(Transform& transform, float degrees, float duration) {
    // The target is a world angle: under a parent turned 30 degrees, 90 ends as a local 60.
    return To(transform, &Transform::rotation, &Transform::SetRotation, degrees, duration);
}
Tween RotateLocal(Transform& transform, float degrees, float duration) {
    return To(transform, &Transform::localRotation, &Transform::SetLocalRotation, degrees, duration);
}

}  // namespace engine::Tweens
