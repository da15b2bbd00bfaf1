/*
 * Shows and hides the button through one scale tween, and handles the tap that removes the cat.
 * Showing, hiding and tapping all go through ScaleTo, which replaces the running tween. Only the
 * delayed shrink after a tap deactivates the object; showing or hiding the button first cancels
 * that delay.
 */
#include "kitchen/cat/CatDiscardButton.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "kitchen/cat/MirrelCat.h"

namespace Game::Scripts::V2 {

void CatDiscardButton::Fields(engine::FieldVisitor& v) {
    v.Field("cat", cat);
    v.Field("animator", animator);
    v.Field("dropped", dropped);
}

void CatDiscardButton::Awake() {
    if (animator.IsEmpty()) animator = GetComponent<engine::Animator>();
    if (auto* button = GetComponent<engine::ui::Button>()) {
        engine::Ref<CatDiscardButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) b->OnClicked();
        });
    }
}

void CatDiscardButton::ActivateCatButton() {
    // A shrink still pending from an earlier tap would otherwise deactivate the button just shown.
    later_.Kill();
    gameObject()->SetActive(true);
    transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
    ScaleTo(1.0f, false);
}

void CatDiscardButton::HideButton() {
    later_.Kill();
    if (!gameObject()->activeSelf()) return;
    ScaleTo(0.0f, false);
}

void CatDiscardButton::OnClicked() {
    if (auto* c = cat.Get()) c->RemoveCat();
    if (auto* a = animator.Get()) {
        a->SetEnabled(true);
        a->SetTrigger(dropped);
    }
    // A second tap within the wait restarts it, so one shrink is pending at most.
    later_.Kill();
    engine::Ref<CatDiscardButton> self(this);
    later_ = engine::Tweens::DelayedCall(kDroppedWaitSeconds, [self] {
                 if (auto* b = self.Get()) b->ScaleTo(0.0f, true);
             }).SetLink(engine::Tweens::Link(self));
}

void CatDiscardButton::ScaleTo(float scale, bool deactivateAtEnd) {
    // Two live tweens would both write the same scale, so the earlier one goes first.
    scale_.Kill();
    const engine::Ease ease = scale > 0.0f ? engine::Ease::InBack : engine::Ease::OutBack;
    scale_ =
        engine::Tweens::Scale(*transform(), engine::Vector3(scale, scale, 1.0f), kScaleSeconds).SetEase(ease);
    if (deactivateAtEnd) {
        engine::Ref<CatDiscardButton> self(this);
        scale_.OnComplete([self] {
            if (auto* b = self.Get()) b->gameObject()->SetActive(false);
        });
    }
}

}  // namespace Game::Scripts::V2
