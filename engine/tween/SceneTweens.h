#pragma once
// Tweens of scene objects. Each holds a weak handle to its target and dies with it: once the
// object (or component) is destroyed the tween is killed without touching it.
//
//   Tweens::MoveLocalX(*plate.transform(), 200.0f, 2.0f).SetEase(Ease::InCubic).SetId("flyingOff");
//   Tweens::PunchScale(*star, {0.9f, 0.9f, 0.9f}, 0.3f, 1, 1.0f).SetEase(Ease::InCubic);
//
// Other components get their one-line shortcut from the member form:
//   Tweens::To(group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, 0.0f, 0.4f);
#include <functional>
#include <type_traits>

#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ColorTweenValue.h"
#include "engine/tween/Tweens.h"

namespace engine::Tweens {

// A link (see SetLink) that holds while `target` exists.
template <class T>
std::function<bool()> Link(Ref<T> target) {
    return [target] { return target.Get() != nullptr; };
}

// From `(target.*getter)()` when the tween starts to `end`, written with `(target.*setter)(value)`;
// linked to `target`. Marked as motion (see ReducedMotion); every shortcut below is too.
template <class Target, class G, class S,
          class V = std::remove_cvref_t<std::invoke_result_t<G, const Target&>>>
Tween To(Target& target, G getter, S setter, std::type_identity_t<V> end, float duration) {
    Ref<Target> ref(&target);
    return To<V>(
               [ref, getter]() -> V {
                   if (auto* t = ref.Get()) return std::invoke(getter, *t);
                   return V{};
               },
               [ref, setter](const V& value) {
                   if (auto* t = ref.Get()) std::invoke(setter, *t, value);
               },
               std::move(end), duration)
        .SetLink(Link(ref))
        .SetMotion();
}

// World position.
Tween Move(Transform& transform, Vector3 to, float duration);
Tween MoveX(Transform& transform, float x, float duration);
Tween MoveY(Transform& transform, float y, float duration);
// Position relative to the parent.
Tween MoveLocal(Transform& transform, Vector3 to, float duration);
Tween MoveLocalX(Transform& transform, float x, float duration);
Tween MoveLocalY(Transform& transform, float y, float duration);
// Local scale: every axis, or all three to the same value.
Tween Scale(Transform& transform, Vector3 to, float duration);
Tween Scale(Transform& transform, float to, float duration);
// Swings the local scale around its value by `punch` and settles back on it (see Tweens::Punch).
Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
// Rotation about z in degrees, world or local.
Tween Rotate(Transform& transform, float degrees, float duration);
Tween RotateLocal(Transform& transform, float degrees, float duration);

}  // namespace engine::Tweens
