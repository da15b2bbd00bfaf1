/*
 * Runs a button's looping scale pulse and its slides. Awake stores the resting position and routes
 * clicks to the virtual OnClickedButton, so a subclass only overrides that method. The pulse lives
 * in scaleSequence and the slide in slide_, so either can be stopped without the other.
 */
#include "kitchen/results/EndButton.h"

#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::V2 {

void EndButton::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("rectTransform", rectTransform);
    visitor.Field("plate", plate);
}

void EndButton::Awake() {
    if (!rectTransform) rectTransform = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (auto* rect = rectTransform.Get()) InitialPosition = rect->anchoredPosition();
    if (auto* button = GetComponent<engine::ui::Button>()) {
        // The listener holds a Ref and resolves it on each click, so a click after the component
        // is gone does nothing.
        engine::Ref<EndButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) b->OnClickedButton();
        });
    }
}

void EndButton::Update() {
    if (engine::Input::GetKeyDown("A")) DisplayButton();
    if (engine::Input::GetKeyDown("B")) HideButton();
}

void EndButton::DisplayButton() {
    // A second show must not stack a second pulse on the first.
    StopPulse();
    auto* t = transform();
    if (!t) return;
    scaleSequence = engine::Tweens::NewSequence();
    // One pass lasts 1.5 s: 1 s of rest, then 0.5 s of growth to 1.07. The yoyo loop plays the
    // next pass backwards, which brings the scale down again.
    scaleSequence.AppendInterval(kPulseWaitSeconds)
        .Append(engine::Tweens::Scale(*t, kPulseScale, kPulseSeconds).SetEase(engine::Ease::InCubic));
    scaleSequence.SetLoops(-1, engine::LoopType::Yoyo).SetId(SequenceId);
    scaleSequence.SetLink(engine::Tweens::Link(engine::Ref<EndButton>(this)));
}

void EndButton::HideButton() {
    slide_.Kill();
    if (auto* t = transform()) {
        slide_ = engine::Tweens::MoveLocalY(*t, kHiddenLocalY, kSlideSeconds).SetEase(engine::Ease::OutCubic);
    }
    StopPulse();
}

void EndButton::StopPulse() {
    scaleSequence.Kill();
    if (!SequenceId.empty()) engine::Tweens::Kill(SequenceId);
    if (auto* t = transform()) t->SetLocalScale({1.0f, 1.0f, 1.0f});
}

engine::Tween EndButton::SlideToAnchoredY(float y) {
    // HideButton uses the same handle, so a new slide ends the old one first; otherwise both would
    // write y.
    slide_.Kill();
    auto* rect = rectTransform.Get();
    if (!rect) return {};
    engine::Ref<engine::ui::RectTransform> ref(rect);
    slide_ = engine::Tweens::To<float>(
                 [ref] {
                     auto* r = ref.Get();
                     return r ? r->anchoredPosition().y : 0.0f;
                 },
                 [ref](const float& value) {
                     // Only y is written; x is read afresh, so a horizontal move made during the
                     // slide is kept.
                     if (auto* r = ref.Get()) r->SetAnchoredPosition({r->anchoredPosition().x, value});
                 },
                 y, kSlideSeconds)
                 .SetEase(engine::Ease::OutCubic)
                 .SetLink(engine::Tweens::Link(ref))
                 .SetMotion();
    return slide_;
}

}  // namespace Game::Scripts::V2
