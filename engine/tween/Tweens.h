#pragma once
// Making and controlling tweens. Every tween runs on its own from the next frame on and is dropped
// when it ends; the handle returned sets it up and controls it.
//
//   Tweens::To<float>([&] { return volume; }, [&](const float& v) { volume = v; }, 1.0f, 0.4f);
//   Tweens::Float(0.0f, maxTemp, maxFryTime, [this](float t) { temperature = t; })
//       .SetEase(Ease::OutCubic).SetId("frying");
//   Tweens::Pause("frying");
//
// Targets: a tween that writes into an object should be tied to it with SetLink (the scene
// shortcuts in TransformTweens.h do that), so that it dies with the object instead of writing into
// a destroyed one. Value types need + and - between values and * by a float (see TweenValue.h).
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace engine::Tweens {

template <typename T>
using Getter = std::function<T()>;
template <typename T>
using Setter = std::function<void(const T&)>;

// From the value `getter` gives when the tween starts (after its delay) to `end`.
template <typename T>
Tween To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
         float duration) {
    auto core = std::make_shared<detail::Tweener<T>>(std::move(getter), std::move(setter), std::move(end),
                                                     duration, detail::TweenManager::DefaultEase());
    detail::TweenManager::Add(core);
    return Tween(std::move(core));
}

// From `from` to `to`, handing every value to `onValue`.
template <typename T>
Tween Value(T from, T to, float duration, std::type_identity_t<Setter<T>> onValue) {
    auto core = std::make_shared<detail::Tweener<T>>(nullptr, std::move(onValue), std::move(to), duration,
                                                     detail::TweenManager::DefaultEase());
    core->SetFrom(std::move(from));
    detail::TweenManager::Add(core);
    return Tween(std::move(core));
}

// The value tween for a plain float setter.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

// Swings the value around its start by `punch` and settles back on the start: `vibrato` swings,
// every other one to the opposite side scaled by `elasticity` (0..1).
template <typename T>
Tween Punch(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T punch,
            float duration, int vibrato = 10, float elasticity = 1.0f) {
    auto core =
        detail::Tweener<T>::MakePunch(std::move(getter), std::move(setter), std::move(punch), duration,
                                      detail::TweenManager::DefaultEase(), vibrato, elasticity);
    detail::TweenManager::Add(core);
    return Tween(std::move(core));
}

// An empty sequence to fill.
Sequence NewSequence();

// Calls `callback` once, `delay` seconds from now.
Tween DelayedCall(float delay, std::function<void()> callback);

// By id, over the top-level tweens (those inside a sequence follow their sequence). Each returns how
// many tweens it found.
int Kill(std::string_view id, bool complete = false);
int Pause(std::string_view id);
int Play(std::string_view id);
// Some live tween has this id (paused ones included).
bool IsTweening(std::string_view id);

int KillAll(bool complete = false);
// Live top-level tweens.
std::size_t ActiveCount();

// Advances every tween by hand; the frame loop does this in its Tween phase.
void Update(float deltaTime, float unscaledDeltaTime);

// The ease of tweens made from now on (sequences play linearly unless told otherwise).
Ease DefaultEase();
void SetDefaultEase(Ease ease);

}  // namespace engine::Tweens
