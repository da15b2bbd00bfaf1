/*
 * Animates a fill towards current / total. SetTotal starts a new run at zero, each
 * IncrementCurrent moves the target and restarts the clock, and Update eases from the starting
 * value to the target every frame and scales the fill.
 */
#include "accounts/ConsentProgressBar.h"

#include <algorithm>

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Easing.h"

namespace Orv::Authentication {

void ConsentProgressBar::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("fillColor", fillColor);
    v.Field("animationCurve", animationCurve);
    v.Field("animationDuration", animationDuration);
}

void ConsentProgressBar::Awake() {
    for (auto* image : gameObject()->GetComponentsInChildren<engine::ui::Image>(true)) {
        const std::string& name = image->gameObject()->name();
        if (name == "Background") {
            image->color = engine::Color::FromBytes(242, 244, 244, 255);
        } else if (name == "Fill") {
            fill = image;
            fillRectTransform = dynamic_cast<engine::ui::RectTransform*>(image->gameObject()->transform());
            const Color32 c = ColorSchemes::GetColor(fillColor);
            image->color = engine::Color::FromBytes(c.r, c.g, c.b, c.a);
        }
    }
}

void ConsentProgressBar::Update() {
    engine::ui::RectTransform* rect = fillRectTransform.Get();
    // Guards the division below; without a total the bar stays empty.
    if (total <= 0) {
        progress = 0.0f;
    } else {
        animationProgress += engine::Time::deltaTime();
        // Elapsed time is clamped to 0..1, so the fill rests on its target afterwards. A duration
        // of zero or less jumps there at once.
        const float t =
            animationDuration > 0.0f ? std::clamp(animationProgress / animationDuration, 0.0f, 1.0f) : 1.0f;
        const float a = engine::Easing::Evaluate(animationCurve, t);
        // With prevProgress 0.25, current 2 and total 4, an eased value of 0.5 gives 0.25 + 0.5 *
        // (0.5 - 0.25) = 0.375.
        progress =
            prevProgress + a * (static_cast<float>(current) / static_cast<float>(total) - prevProgress);
    }
    if (rect) rect->SetLocalScale({progress, 1.0f, 1.0f});
}

void ConsentProgressBar::SetTotal(int value) {
    total = value;
    current = 0;
    prevProgress = 0.0f;
}

void ConsentProgressBar::IncrementCurrent() {
    // Starts from the value on display, not the last target, so an increment during an animation
    // continues without a jump.
    prevProgress = progress;
    ++current;
    animationProgress = 0.0f;
}

}  // namespace Orv::Authentication
