/*
 * Thin layer that turns free functions into cores held by the tween manager and handles for the
 * caller. Creation goes through the manager's Add. Control by id passes a small action to
 * ForEachWithId, whose count of live top-level tweens becomes the result.
 */
#include "engine/tween/Tweens.h"

namespace engine::Tweens {

// The wrapper around `onValue` is itself a non-empty setter, so the tweener's own null check can't
// catch an empty callback; the test inside does.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Value<float>(from, to, duration, [onValue = std::move(onValue)](const float& v) {
        if (onValue) onValue(v);
    });
}

Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::TweenManager::Add(core);
    return Sequence(std::move(core));
}

Tween DelayedCall(float delay, std::function<void()> callback) {
    auto sequence = NewSequence();
    sequence.AppendInterval(delay).AppendCallback(std::move(callback));
    return sequence;
}

int Kill(std::string_view id, bool complete) {
    return detail::TweenManager::ForEachWithId(
        id, [complete](detail::TweenCore& t) { detail::TweenManager::Kill(t, complete); });
}

int Pause(std::string_view id) {
    return detail::TweenManager::ForEachWithId(id, [](detail::TweenCore& t) { t.paused = true; });
}

int Play(std::string_view id) {
    return detail::TweenManager::ForEachWithId(id, [](detail::TweenCore& t) { t.paused = false; });
}

// The action does nothing because the count alone answers the question, so a paused tween still
// counts.
bool IsTweening(std::string_view id) {
    return detail::TweenManager::ForEachWithId(id, [](detail::TweenCore&) {}) > 0;
}

int KillAll(bool complete) {
    return detail::TweenManager::KillAll(complete);
}

std::size_t ActiveCount() {
    return detail::TweenManager::ActiveCount();
}

void Update(float deltaTime, float unscaledDeltaTime) {
    detail::TweenManager::Update(deltaTime, unscaledDeltaTime);
}

Ease DefaultEase() {
    return detail::TweenManager::DefaultEase();
}
void SetDefaultEase(Ease ease) {
    detail::TweenManager::SetDefaultEase(ease);
}

}  // namespace engine::Tweens
