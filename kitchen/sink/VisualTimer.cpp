/*
 * Shows progress by scaling a transform between an empty and a full size, both measured once in
 * Awake.
 */
#include "kitchen/sink/VisualTimer.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void VisualTimer::Fields(engine::FieldVisitor& v) {
    v.Field("fillboxForeground", fillboxForeground);
    v.Field("fillBoxTransform", fillBoxTransform);
}

engine::Transform* VisualTimer::Bar() const {
    if (auto* t = fillBoxTransform.Get()) return t;
    if (auto* o = fillboxForeground.Get()) return o->transform();
    return nullptr;
}

void VisualTimer::Awake() {
    engine::Transform* bar = Bar();
    if (!bar) return;
    // The full scale must be read before the bar is collapsed. An authored (2, 0.5, 1) starts as
    // (0, 0.5, 0), and a fill of 0.25 then gives (0.5, 0.5, 0.25).
    maxScale = bar->localScale();
    startScale = engine::Vector3(0.0f, maxScale.y, 0.0f);
    bar->SetLocalScale(startScale);
}

void VisualTimer::SetPercentageOfFill(float amount) {
    engine::Transform* bar = Bar();
    if (!bar) return;
    bar->SetLocalScale(engine::Vector3::LerpUnclamped(startScale, maxScale, std::clamp(amount, 0.0f, 1.0f)));
}

}  // namespace Game::Scripts::V2
