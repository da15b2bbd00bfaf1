/*
 * Turns pointer presses and drags into a value from 0 to 1 and shows it by setting the handle's
 * anchors within its parent, the track. Pointer input and SetValue meet in Set, which clamps,
 * snaps, redraws and then notifies. A press stores grip_, which later drags subtract so that the
 * handle keeps its place under the pointer.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. Counts of 0 and 1 skip this, which also
    // avoids dividing by zero.
    if (numberOfSteps_ > 1)
        v = std::round(v * static_cast<float>(numberOfSteps_ - 1)) / static_cast<float>(numberOfSteps_ - 1);
    // Compared after snapping, so a drag within one step stays silent.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = std::max(0, steps);
    // Snaps the current value to the new steps; listeners hear of it if it moves.
    Set(value_, true);
}

RectTransform* Scrollbar::Track() const {
    RectTransform* h = handleRect.Get();
    return h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    int axis = Axis();
    // Value 0.5 with size 0.2 starts at 0.4, so the handle spans 0.4 to 0.6. Reversed, value 0
    // spans 0.8 to 1.
    float start = value_ * (1.0f - size_);
    if (Reversed()) start = 1.0f - start - size_;
    Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    (axis == 0 ? lo.x : lo.y) = start;
    (axis == 0 ? hi.x : hi.y) = start + size_;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
}

void Scrollbar::MoveHandleTo(Vector2 screen) {
    RectTransform* track = Track();
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *track, screen, RectTransformUtility::EventCameraFor(*track), local))
        return;
    RectF r = track->rect();
    int axis = Axis();
    float length = axis == 0 ? r.width : r.height;
    float free = length * (1.0f - size_);
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // length.
    if (free <= 0.0f) return;
    // Where the handle's centre should be. On a track of 100 with size 0.2, 50 gives (50 - 10) /
    // 80 = 0.5.
    float along = (axis == 0 ? local.x - r.x : local.y - r.y) - grip_;
    // The handle's lower edge, from the track's start, over the room it can move in.
    float t = (along - length * size_ * 0.5f) / free;
    SetValue(Reversed() ? 1.0f - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    grip_ = 0.0f;
    RectTransform* handle = handleRect.Get();
    RectTransform* track = Track();
    Vector2 local;
    if (handle && track &&
        RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position,
                                                           RectTransformUtility::EventCameraFor(*handle)) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *track, e.position, RectTransformUtility::EventCameraFor(*track), local)) {
        // Remember where on the handle it was taken.
        auto corners = handle->GetWorldCorners();
        // Taken into track space so that grip_ has the units MoveHandleTo subtracts it in.
        Vector2 a = track->InverseTransformPoint(corners[0]).xy(),
                b = track->InverseTransformPoint(corners[2]).xy();
        Vector2 centre = (a + b) * 0.5f;
        grip_ = Axis() == 0 ? local.x - centre.x : local.y - centre.y;
        // A press on the handle leaves the value alone until a drag.
        return;
    }
    MoveHandleTo(e.position);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    MoveHandleTo(e.position);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Scrollbar::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("handleRect", handleRect);
    v.Field("direction", direction);
    // Visited through copies and clamped before being stored; onValueChanged is not invoked.
    float value = value_, size = size_;
    v.Field("value", value);
    v.Field("size", size);
    v.Field("numberOfSteps", numberOfSteps_);
    value_ = std::clamp(value, 0.0f, 1.0f);
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

}  // namespace engine::ui
