/*
 * Drives one bubble's opacity and scale with two tweens. Awake hides it through alpha alone, Show
 * makes it opaque and grows it from zero, and Vanish fades and shrinks it. Show and Vanish both
 * start by killing the running tweens, so either may interrupt the other.
 */
#include "kitchen/sink/Bubble.h"

#include "engine/platform/Random.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/SceneTweens.h"

namespace Game::Scripts::V2 {

void Bubble::Fields(engine::FieldVisitor& v) {
    v.Field("spriteRenderer", spriteRenderer);
}

void Bubble::Awake() {
    if (spriteRenderer.IsEmpty()) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (auto* sr = spriteRenderer.Get()) sr->color.a = 0.0f;
}

void Bubble::KillTweens() {
    scale_.Kill();
    fade_.Kill();
}

void Bubble::Show() {
    KillTweens();
    shown_ = true;
    // With the fade killed, nothing else would bring back the opacity that Awake or Vanish took
    // away.
    if (auto* sr = spriteRenderer.Get()) sr->color.a = 1.0f;
    transform()->SetLocalScale(engine::Vector3::zero());
    // A random time for each bubble, 0.2 to 0.7 s, keeps a group shown together from growing in
    // step.
    const float seconds = engine::Random::Global().Range(kMinGrowSeconds, kMaxGrowSeconds);
    scale_ = engine::Tweens::Scale(*transform(), engine::Vector3(kShownScale, kShownScale, 0.0f), seconds)
                 .SetEase(engine::Ease::OutBack);
}

void Bubble::Vanish() {
    KillTweens();
    shown_ = false;
    engine::Ref<engine::SpriteRenderer> ref = spriteRenderer;
    if (ref) {
        fade_ = engine::Tweens::To<float>([ref] { return ref ? ref->color.a : 0.0f; },
                                          [ref](const float& a) {
                                              if (auto* sr = ref.Get()) sr->color.a = a;
                                          },
                                          0.0f, kFadeSeconds)
                    .SetLink(engine::Tweens::Link(ref))
                    .SetMotion();
    }
    // The shrink takes at most 0.7 s and the fade 1 s, so the scale ends first.
    const float seconds = engine::Random::Global().Range(kMinGrowSeconds, kMaxGrowSeconds);
    scale_ = engine::Tweens::Scale(*transform(), 0.0f, seconds).SetEase(engine::Ease::OutBack);
}

}  // namespace Game::Scripts::V2
