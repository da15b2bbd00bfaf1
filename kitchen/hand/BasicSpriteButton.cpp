/*
 * Shows, hides and clicks a button made of up to three sprites. Awake gathers the renderers that
 * are set, and DisplayButton fades them in while the button grows. HideButton shrinks it and then
 * switches the object off by a delayed call. Both begin with KillTweens, so a new show or hide
 * replaces the one under way.
 */
#include "kitchen/hand/BasicSpriteButton.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::V2 {

void BasicSpriteButton::Fields(engine::FieldVisitor& v) {
    v.Field("backgroundRenderer", backgroundRenderer);
    v.Field("iconSpriteRenderer", iconSpriteRenderer);
    v.Field("strokeRenderer", strokeRenderer);
}

void BasicSpriteButton::Awake() {
    // Cleared first so that a repeated call does not list a renderer twice.
    listSpriteRenderers.clear();
    for (const auto& r : {backgroundRenderer, iconSpriteRenderer, strokeRenderer})
        if (r) listSpriteRenderers.push_back(r);
}

void BasicSpriteButton::AddOnPointerClick(std::function<void()> action) {
    // Actions add up: a click invokes the ones added before as well. An empty function is dropped
    // here, since calling it would throw.
    if (action) onPointerDownAction.Add(std::move(action));
}

void BasicSpriteButton::OnPointerClick(engine::PointerEventData&) {
    engine::Tweens::PunchScale(*transform(), {0.1f, 0.1f, 0.05f}, 0.1f, 1, 0.0f);
    onPointerDownAction.Invoke();
}

void BasicSpriteButton::KillTweens() {
    scaleTween_.Kill();
    hideCall_.Kill();
    for (auto& fade : fades_) fade.Kill();
    fades_.clear();
}

void BasicSpriteButton::DisplayButton(const engine::Picture& newSprite) {
    // A hide still under way must not switch the button off after it has been shown again.
    KillTweens();
    // Starts from nothing even if a hide was cut short half-way, so the show looks the same each
    // time.
    transform()->SetLocalScale(engine::Vector3::zero());
    for (const auto& ref : listSpriteRenderers)
        if (auto* sr = ref.Get()) sr->color.a = 0.0f;
    gameObject()->SetActive(true);
    // An empty picture keeps the icon that is already there.
    if (auto* icon = iconSpriteRenderer.Get(); icon && newSprite) icon->sprite = newSprite;
    scaleTween_ = engine::Tweens::Scale(*transform(), 1.0f, kShowSeconds).SetEase(engine::Ease::OutBack);
    for (const auto& ref : listSpriteRenderers) {
        if (!ref) continue;
        // Each fade looks its renderer up through the Ref on every access, so one that has gone
        // reads as 0 and is not written.
        fades_.push_back(engine::Tweens::To<float>([ref] { return ref ? ref->color.a : 0.0f; },
                                                   [ref](const float& a) {
                                                       if (auto* sr = ref.Get()) sr->color.a = a;
                                                   },
                                                   1.0f, kShowSeconds)
                             .SetLink(engine::Tweens::Link(ref))
                             .SetMotion());
    }
}

void BasicSpriteButton::HideButton() {
    KillTweens();
    scaleTween_ = engine::Tweens::Scale(*transform(), 0.0f, kHideSeconds).SetEase(engine::Ease::InBack);
    engine::Ref<engine::SceneObject> self = gameObject();
    // The delay equals the shrink time, so the object goes inactive as the scale reaches zero. The
    // handle is kept so that KillTweens can cancel it.
    hideCall_ = engine::Tweens::DelayedCall(kHideSeconds, [self] {
                    if (auto* o = self.Get()) o->SetActive(false);
                }).SetLink(engine::Tweens::Link(self));
}

}  // namespace Game::Scripts::V2
