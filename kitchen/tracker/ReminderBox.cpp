/*
 * Runs a reminder box's slide as one tween sequence: in, hold, out, then a closing callback. Show
 * sets Animating and the callback clears it after onGone, so a caller that skips animating boxes
 * leaves this one alone for the whole run. Tweens and callback reach their objects through Refs,
 * checked on each use because the object may be gone by then.
 */
#include "kitchen/tracker/ReminderBox.h"

#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"

namespace Game::Scripts::V2 {
namespace {

engine::Tween SlideAnchoredY(engine::ui::RectTransform& rect, float y, float duration) {
    engine::Ref<engine::ui::RectTransform> ref(&rect);
    return engine::Tweens::To<float>(
               [ref] {
                   auto* r = ref.Get();
                   return r ? r->anchoredPosition().y : 0.0f;
               },
               [ref](const float& value) {
                   if (auto* r = ref.Get()) r->SetAnchoredPosition({r->anchoredPosition().x, value});
               },
               y, duration)
        .SetLink(engine::Tweens::Link(ref))
        .SetMotion();
}

}  // namespace

void ReminderBox::Awake() {
    if (gameObject()) text_ = gameObject()->GetComponentInChildren<engine::ui::Text>(true);
}

const std::string& ReminderBox::DisplayText() const {
    // A static string keeps the returned reference valid when there is no text element.
    static const std::string none;
    auto* t = text_.Get();
    return t ? t->text() : none;
}

void ReminderBox::SetDisplayText(std::string text) {
    if (auto* t = text_.Get()) t->SetText(std::move(text));
}

engine::ui::RectTransform* ReminderBox::Rect() const {
    return dynamic_cast<engine::ui::RectTransform*>(transform());
}

// With shownY = -25 the box moves to -25 in 1 s, holds for 5 s and returns to 100 in 0.7 s, so it
// is busy for 6.7 s.
void ReminderBox::Show(float shownY, std::function<void()> onGone) {
    Animating = true;
    auto* rect = Rect();
    engine::Ref<ReminderBox> self(this);
    auto finish = [self, onGone = std::move(onGone)] {
        if (!self.Get()) return;
        if (onGone) onGone();
        // Looked up again because onGone may have destroyed the box.
        if (auto* box = self.Get()) box->Animating = false;
    };
    if (!rect) {
        // A box without a rectangle cannot slide; it still keeps its row for the same time.
        slide_ = engine::Tweens::NewSequence();
        slide_.AppendInterval(kSlideInSeconds + kShownSeconds + kSlideOutSeconds)
            .AppendCallback(std::move(finish));
        slide_.SetLink(engine::Tweens::Link(self));
        return;
    }
    slide_ = engine::Tweens::NewSequence();
    slide_.Append(SlideAnchoredY(*rect, shownY, kSlideInSeconds).SetEase(engine::Ease::OutBounce))
        .AppendInterval(kShownSeconds)
        .Append(SlideAnchoredY(*rect, kHiddenY, kSlideOutSeconds).SetEase(engine::Ease::InBack))
        .AppendCallback(std::move(finish));
    slide_.SetLink(engine::Tweens::Link(self));
}

}  // namespace Game::Scripts::V2
