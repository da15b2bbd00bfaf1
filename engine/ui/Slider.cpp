/*
 * Keeps a number between two limits and shows it through the anchors of a fill and a handle.
 * Pointer input becomes a fraction of the track, then a value, and ends in Set like the public
 * setters; Set clamps, redraws and notifies only on a change. A press on the handle stores
 * offset_, which drags subtract.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Put(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the value within the limits without notifying listeners.
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits may be given in descending order, while std::clamp needs the lower one first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set redraws only when the value changes, but the position depends on the limits too: 5 is
    // halfway in 0..10 and a quarter of the way in 0..20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    float clamped = Clamp(v);
    // Also ends the loop when a listener sets the same value back.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero; the slider then shows its start.
    if (std::fabs(maxValue_ - minValue_) < 1e-12f) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    // Works for descending limits too: from 10 to 0, a fraction of 0.25 gives 7.5.
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Axis();
    // The fill stays pinned to the starting end: 0.3 spans 0 to 0.3, or 0.7 to 1 when reversed.
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        if (Reversed())
            Put(lo, axis, 1.0f - n);
        else
            Put(hi, axis, n);
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        // Both anchors meet at one point on the axis, so the handle marks a position instead of
        // stretching.
        float at = Reversed() ? 1.0f - n : n;
        Put(lo, axis, at);
        Put(hi, axis, at);
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The handle slides within its parent; without a handle the fill fills its parent.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.Get()) track = dynamic_cast<RectTransform*>(h->parent());
    if (!track)
        if (RectTransform* f = fillRect.Get()) track = dynamic_cast<RectTransform*>(f->parent());
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *track, e.position, RectTransformUtility::EventCameraFor(*track), local))
        return;
    // Removes the grip, leaving the point where the handle's centre belongs.
    local -= offset_;
    RectF r = track->rect();
    int axis = Axis();
    float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    // On a track 200 wide starting at -100, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed. Pointers beyond the ends stop at 0 or 1.
    float t = std::clamp((Get(local, axis) - (axis == 0 ? r.x : r.y)) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    // Clears the grip of an earlier press, which would shift a press on the bare track.
    offset_ = {};
    RectTransform* handle = handleRect.Get();
    Vector2 local;
    if (handle &&
        RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position,
                                                           RectTransformUtility::EventCameraFor(*handle)) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *handle, e.position, RectTransformUtility::EventCameraFor(*handle), local)) {
        // Taken by the handle: keep the grip point under the pointer.
        offset_ = local - handle->rect().center();
        Vector3 scale = handle->localScale();
        // The offset was measured in the handle's own space; its scale converts it to the parent's
        // units, in which UpdateDrag subtracts it.
        offset_ = {offset_.x * scale.x, offset_.y * scale.y};
    } else {
        // Off the handle, the value jumps to the pointer at once; on it, the value waits for a
        // drag.
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // Lets a drag begin with the smallest movement, so fine adjustments are not swallowed.
    e.useDragThreshold = false;
}

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("direction", direction);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("wholeNumbers", wholeNumbers_);
    float value = value_;
    v.Field("value", value);
    // Clamp reads the limits and wholeNumbers_, so those fields must be visited before the value.
    // Listeners are not called.
    value_ = Clamp(value);
    UpdateVisuals();
}

}  // namespace engine::ui
