/*
 * Stretches its rectangle over the parent, inset by the device's safe area, and rewrites it only
 * when the insets or canvas scale change.
 */
#include "engine/ui/SafeArea.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void SafeArea::Fields(FieldVisitor& v) {
    Component::Fields(v);
}

void SafeArea::Awake() {
    Apply();
}

void SafeArea::Update() {
    Apply();
}

void SafeArea::Apply() {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    // Returns before recording anything, so a later Update tries again.
    if (!rect || !canvas) return;
    const SafeAreaInsets insets = Device::SafeArea();
    const float scale = canvas->scaleFactor();
    if (insets == applied_ && scale == appliedScale_) return;
    applied_ = insets;
    appliedScale_ = scale;
    // Turns pixels into canvas units: 90 at scale 3 becomes 30. A near-zero scale divides by 1
    // instead.
    const float s = scale > 1e-6f ? scale : 1.0f;
    rect->Stretch({insets.left / s, insets.bottom / s}, {insets.right / s, insets.top / s});
}

}  // namespace engine::ui
