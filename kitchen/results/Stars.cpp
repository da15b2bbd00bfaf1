/*
 * Counts a category's results and plays them as delayed star awards. SetStars only stores the two
 * totals and a flag, which Start reads once, so it has to run before Start for the row to count
 * up. Start hides everything, then CountUp picks drawn stars or figures; both forms light stars
 * through AwardStar, whose tweens are linked to the row.
 */
#include "kitchen/results/Stars.h"

#include <algorithm>
#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void Stars::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("stars", stars);
    visitor.Field("foregroundStars", foregroundStars);
    visitor.Field("animateStarCount", animateStarCount);
    visitor.Field("numberOfStars", numberOfStars);
    visitor.Field("maxNumberOfStars", maxNumberOfStars);
    visitor.Field("yellowColor", yellowColor);
    visitor.Field("completedStarsText", completedStarsText);
    visitor.Field("totalStarsText", totalStarsText);
    visitor.Field("outOfText", outOfText);
}

void Stars::SetStars(const std::vector<std::shared_ptr<Ifsa>>& list) {
    // A null entry counts as possible but not as earned: two correct checks and one null give 2 of
    // 3.
    numberOfStars = static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& check) { return check && check->Correct; }));
    maxNumberOfStars = static_cast<int>(list.size());
    animateStarCount = true;
}

void Stars::SetAlpha(bool fade) {
    for (auto& ref : stars)
        if (auto* image = ref.Get()) image->color.a = fade ? kFadedAlpha : 1.0f;
}

void Stars::Start() {
    HideStars();
    if (animateStarCount) CountUp();
}

void Stars::SetVisible(const engine::Ref<engine::ui::Text>& text, bool visible) {
    if (auto* t = text.Get()) t->gameObject()->SetActive(visible);
}

void Stars::HideStars() {
    for (auto& ref : stars)
        if (auto* image = ref.Get()) image->gameObject()->SetActive(false);
    SetVisible(completedStarsText, false);
    SetVisible(totalStarsText, false);
    SetVisible(outOfText, false);
}

void Stars::CountUp() {
    if (UsesNumbers())
        ShowNumbers();
    else
        ShowDrawnStars();
}

void Stars::ShowDrawnStars() {
    // Capped by the pictures the row has. With 3 possible, 2 earned and 4 pictures, three pictures
    // appear and stars 0 and 1 are awarded.
    const int shown = std::min<int>(maxNumberOfStars, static_cast<int>(stars.size()));
    for (int i = 0; i < shown; ++i)
        if (auto* image = stars[static_cast<std::size_t>(i)].Get()) image->gameObject()->SetActive(true);
    const int earned = std::min(numberOfStars, shown);
    for (int i = 0; i < earned; ++i) AwardStar(i);
}

void Stars::ShowNumbers() {
    if (!stars.empty())
        if (auto* image = stars.front().Get()) image->gameObject()->SetActive(true);
    SetVisible(completedStarsText, true);
    SetVisible(totalStarsText, true);
    SetVisible(outOfText, true);
    if (auto* total = totalStarsText.Get()) total->SetText(std::to_string(maxNumberOfStars));
    if (auto* completed = completedStarsText.Get()) {
        completed->SetText("0");
        engine::Ref<engine::ui::Text> ref(completed);
        // The cast cuts off the fraction, so the figure changes to 5 only once the tweened value
        // has reached 5.
        engine::Tweens::Float(0.0f, static_cast<float>(numberOfStars), kCountUpSeconds, [ref](float value) {
            if (auto* t = ref.Get()) t->SetText(std::to_string(static_cast<int>(value)));
        }).SetLink(engine::Tweens::Link(ref));
    }
    // The single picture stands for the whole total, so it is awarded once, however many stars
    // were earned.
    if (numberOfStars > 0 && !stars.empty()) AwardStar(0);
}

void Stars::AwardStar(int index) {
    engine::Ref<Stars> self(this);
    // The waits all run from the same moment, so the index spaces them: star 0 fires after 1.0 s,
    // star 2 after 1.0 + 0.6 * 2 = 2.2 s.
    engine::Tweens::DelayedCall(kFirstStarDelay + kStarInterval * static_cast<float>(index), [self, index] {
        auto* row = self.Get();
        if (!row) return;
        StarAwarded awarded;
        awarded.newStars = index;
        QEventManager::instance().Raise(awarded);
        // Not bounds-checked: both callers pass an index below stars.size(), so stars must not
        // shrink while the call is pending.
        if (auto* image = row->stars[static_cast<std::size_t>(index)].Get())
            engine::Tweens::PunchScale(*image->transform(), {0.9f, 0.9f, 0.9f}, kPunchSeconds, 1, 1.0f)
                .SetEase(engine::Ease::InCubic);
        engine::Tweens::DelayedCall(kColorDelay, [self, index] {
            if (auto* r = self.Get()) r->ColorStar(index);
        }).SetLink(engine::Tweens::Link(self));
    }).SetLink(engine::Tweens::Link(self));
}

void Stars::ColorStar(int index) {
    // foregroundStars is a separate authored list and may be shorter than stars; a star without a
    // foreground gets only its punch.
    if (index < 0 || index >= static_cast<int>(foregroundStars.size())) return;
    if (auto* star = foregroundStars[static_cast<std::size_t>(index)].Get()) star->ChangeColor(yellowColor);
}

}  // namespace Game::Scripts::V2
