/*
 * Switches a RectTransform between its own wide-screen values and the portrait fields. Awake and
 * Update both pass the current screen size to ApplyFor, which writes only when the shape changes,
 * so other code's edits to the rectangle stay until the next turn.
 */
#include "engine/ui/PortraitLayout.h"

#include "engine/render/RenderPipeline.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void PortraitLayout::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("scale", scale);
}

void PortraitLayout::Awake() {
    ApplyFor(RenderPipeline::ScreenSize());
}

void PortraitLayout::Update() {
    ApplyFor(RenderPipeline::ScreenSize());
}

void PortraitLayout::ApplyFor(Vector2 screen) {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect || screen.x <= 0.0f || screen.y <= 0.0f) return;
    // A square screen counts as landscape.
    const State wanted = screen.y > screen.x ? State::Portrait : State::Landscape;
    if (wanted == state_) return;
    // While portrait is applied the rectangle holds the tall values, so saving then would lose the
    // wide ones. A start on 1080 x 1920 comes from Unknown and still saves them first.
    if (state_ != State::Portrait)
        landscape_ = {rect->anchorMin(), rect->anchorMax(), rect->anchoredPosition(), rect->sizeDelta(),
                      rect->localScale()};
    const Arrangement a = wanted == State::Portrait ? Arrangement{anchorMin, anchorMax, anchoredPosition,
                                                                  sizeDelta, Vector3{scale, scale, 1.0f}}
                                                    : landscape_;
    rect->SetAnchorMin(a.anchorMin);
    rect->SetAnchorMax(a.anchorMax);
    rect->SetSizeDelta(a.sizeDelta);
    rect->SetAnchoredPosition(a.anchoredPosition);
    rect->SetLocalScale(a.scale);
    state_ = wanted;
}

}  // namespace engine::ui
