/*
 * Scrolls a content rectangle behind a view by changing its anchored position. Drags, the wheel,
 * scrollbars and the normalized setters each work out a delta in the view's local units and hand
 * it to MoveContent, then refresh the scrollbars and notify listeners. LateUpdate does the same
 * each frame for spring-back and inertia, using the velocity it measured during a drag. Bounds are
 * recomputed from the transforms whenever needed, so layout changes to the content are picked up
 * without being announced.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine::ui {
namespace {

float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Resistance past an edge: the result keeps the sign of the overshoot and nears viewSize as the
// pull grows. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::Awake() {
    RequireRectTransform(*this);
}

// The scrollbars listened to are remembered separately, so OnDisable detaches from those same ones
// even if the public references have been reassigned since.
void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        horizontalListener_ = h->onValueChanged.AddListener([this](float v) { SetNormalizedAxis(0, v); });
        listenedHorizontal_ = h;
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        verticalListener_ =
            v->onValueChanged.AddListener([this](float value) { SetNormalizedAxis(1, value); });
        listenedVertical_ = v;
    }
    if (RectTransform* c = content.Get()) previousPosition_ = c->anchoredPosition();
    UpdateScrollbars();
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = listenedHorizontal_.Get()) h->onValueChanged.RemoveListener(horizontalListener_);
    if (Scrollbar* v = listenedVertical_.Get()) v->onValueChanged.RemoveListener(verticalListener_);
    listenedHorizontal_.Reset();
    listenedVertical_.Reset();
    dragging_ = false;
    velocity_ = {};
}

// Without a viewport the object's own rectangle serves. The result is null if that is not a
// RectTransform either, so callers check it.
RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* view = View();
    if (!view) return {};
    RectF r = view->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

// Corners go through world space into the view's space, so a scaled or rotated content is measured
// by its axis-aligned box there.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return {};
    auto corners = c->GetWorldCorners();
    Vector2 p = view->InverseTransformPoint(corners[0]).xy();
    Bounds b{p, p};
    for (auto& corner : corners) {
        Vector2 q = view->InverseTransformPoint(corner).xy();
        b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
        b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
    }
    // A content smaller than the viewport counts as viewport-sized, grown away from its pivot, so
    // that a short list stays at its top (pivot at the top) instead of sinking to the bottom.
    Bounds v = ViewBounds();
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Axis(v.size(), axis) - Axis(b.size(), axis);
        if (excess <= 0.0f) continue;
        // With a view from -200 to 0 and a content from -50 to 0 whose pivot is at the top, excess
        // is 150: min becomes -200 and max stays 0.
        Axis(b.min, axis) -= excess * Axis(pivot, axis);
        Axis(b.max, axis) = Axis(b.min, axis) + Axis(v.size(), axis);
    }
    return b;
}

// Returns the correction that, added to `delta`, keeps the content covering the view. With a view
// from 0 to 100 and a content from 0 to 300, a delta of 10 leaves a gap of 10 on the left, so the
// offset is -10. Axes that do not scroll get 0, and the 0.001 margin keeps rounding noise from
// counting as a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds v = ViewBounds();
    Bounds c = ContentBounds();
    c.min += delta;
    c.max += delta;
    if (horizontal) {
        float minOffset = v.min.x - c.min.x, maxOffset = v.max.x - c.max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = v.min.y - c.min.y, maxOffset = v.max.y - c.max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// `delta` in the viewport's local units.
void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.Get();
    RectTransform* view = View();
    if (!c || !view || (delta.x == 0.0f && delta.y == 0.0f)) return;
    // The anchored position is in the units of the content's parent, which may be scaled
    // differently from the view, so the vector is converted by way of world space.
    Vector3 world = view->TransformVector({delta.x, delta.y, 0.0f});
    Vector2 local = c->parent() ? c->parent()->InverseTransformVector(world).xy() : world.xy();
    SetContentAnchoredPosition(c->anchoredPosition() + local);
}

// Locking an axis happens here, so a delta on a disabled axis has no effect whichever caller
// produced it.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

// 0 shows the left or bottom end and 1 the right or top. A view from -200 to 0 over a content from
// -1000 to 0 hides 800, giving (-200 + 1000) / 800 = 1, the top.
Vector2 ScrollRect::normalizedPosition() const {
    Bounds v = ViewBounds(), c = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Axis(c.size(), axis) - Axis(v.size(), axis);
        // With nothing hidden there is no range to divide by, so the answer is just one end or the
        // other.
        if (hidden <= 0.001f)
            Axis(out, axis) = Axis(v.min, axis) > Axis(c.min, axis) + 0.001f ? 1.0f : 0.0f;
        else
            Axis(out, axis) = (Axis(v.min, axis) - Axis(c.min, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    // Ignores a scrollbar callback that arrives while UpdateScrollbars is itself writing to the
    // scrollbars.
    if (updatingScrollbars_) return;
    Bounds v = ViewBounds(), c = ContentBounds();
    float hidden = Axis(c.size(), axis) - Axis(v.size(), axis);
    // The inverse of normalizedPosition: with the view's min at 0 and 800 hidden, a value of 0.25
    // puts the content's min at -200.
    float target = Axis(v.min, axis) - value * hidden;
    Vector2 delta;
    Axis(delta, axis) = target - Axis(c.min, axis);
    MoveContent(delta);
    // Stops inertia on this axis, which would otherwise carry the content away from the requested
    // place.
    Axis(velocity_, axis) = 0.0f;
    UpdateScrollbars();
    Notify();
}

// The axes are applied one after the other, so listeners can be told twice, first with only x
// moved.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedAxis(0, x);
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedAxis(1, y);
}

bool ScrollRect::LocalPoint(Vector2 screen, Vector2& local) const {
    RectTransform* view = View();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(
                       *view, screen, RectTransformUtility::EventCameraFor(*view), local);
}

// Pressing the left button halts a coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content.Get()) return;
    // From where the pointer went down: the content stays under the finger.
    if (!LocalPoint(e.pressPosition, pointerStart_)) return;
    // OnDrag works from this starting corner and pointer position rather than from the previous
    // event, so errors do not add up over a long drag.
    contentStart_ = ContentBounds().min;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!LocalPoint(e.position, local)) return;
    // Where the content's corner should be, in viewport units.
    Vector2 target = contentStart_ + (local - pointerStart_);
    Vector2 current = ContentBounds().min;
    Vector2 delta = target - current;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    Vector2 offset = CalculateOffset(delta);
    Bounds v = ViewBounds();
    // Adding the offset brings the content back to the edge; the elastic step then lets part of
    // the overshoot through. Pulled 100 past the edge of a view of 200, offset is -100 and
    // subtracting RubberDelta's -43 leaves the content 43 past it.
    delta += offset;
    if (movementType == MovementType::Elastic) {
        // Pulled past an edge, the content follows only part of the way.
        if (offset.x != 0.0f) delta.x -= RubberDelta(offset.x, v.size().x);
        if (offset.y != 0.0f) delta.y -= RubberDelta(offset.y, v.size().y);
    }
    MoveContent(delta);
    UpdateScrollbars();
    Notify();
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content.Get()) return;
    Vector2 delta = e.scrollDelta;
    // When a single axis scrolls, the stronger wheel component drives it: a delta of (3, 1) on a
    // vertical list scrolls by 3.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Scrolling away from the player shows what lies above: the content moves down.
    Vector2 move = -delta * scrollSensitivity;
    // Clamped stops at the edge at once. Elastic may overshoot here, and LateUpdate springs it
    // back.
    if (movementType == MovementType::Clamped) move += CalculateOffset(move);
    MoveContent(move);
    UpdateScrollbars();
    Notify();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Unscaled time keeps the motion going when game time is slowed or paused.
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0.0f && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 move;
        for (int axis = 0; axis < 2; ++axis) {
            float off = Axis(offset, axis);
            if (movementType == MovementType::Elastic && off != 0.0f) {
                // Springs back over about `elasticity` seconds.
                float k = 1.0f - std::exp(-dt / std::max(elasticity, 1e-3f) * 3.0f);
                // The last 0.01 is closed in one step, since taking a fraction of the gap each
                // frame would only creep towards the edge. With elasticity 0.3 and dt 0.1, k is 1
                // - 1/e, about 0.63.
                Axis(move, axis) = std::fabs(off) < 0.01f ? off : off * k;
                Axis(velocity_, axis) = 0.0f;
            } else if (inertia) {
                float& vel = Axis(velocity_, axis);
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: 0.25 leaves half after half a second. Below 1 unit per second the motion
                // stops.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1.0f) vel = 0.0f;
                Axis(move, axis) = vel * dt;
            } else {
                Axis(velocity_, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Measured with the move included, so the content lands on the edge, and the speed is
            // dropped on the axis that hit it.
            Vector2 after = CalculateOffset(move);
            if (after.x != 0.0f) velocity_.x = 0.0f;
            if (after.y != 0.0f) velocity_.y = 0.0f;
            move += after;
        }
        MoveContent(move);
    }
    Vector2 now = ContentBounds().min;
    if (dragging_ && inertia && dt > 0.0f) {
        Vector2 measured = (now - previousPosition_) / dt;
        // Blends towards the measured speed, by a fifth at dt 0.02, so one jerky frame does not
        // decide the speed on release. The weight is capped at 1 so that long frames cannot
        // overshoot.
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    // Updated on frames without a drag too, so the next drag does not measure movement from before
    // it began.
    previousPosition_ = now;
    UpdateScrollbars();
    Notify();
}

void ScrollRect::UpdateScrollbars() {
    updatingScrollbars_ = true;
    Bounds v = ViewBounds(), c = ContentBounds();
    Vector2 n = normalizedPosition();
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // The handle's size is the visible share: a view of 200 over a content of 1000 gives 0.2.
        // A content without size fills the bar.
        h->SetSize(c.size().x > 0.0f ? std::clamp(v.size().x / c.size().x, 0.0f, 1.0f) : 1.0f);
        h->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* s = verticalScrollbar.Get()) {
        s->SetSize(c.size().y > 0.0f ? std::clamp(v.size().y / c.size().y, 0.0f, 1.0f) : 1.0f);
        s->SetValueWithoutNotify(n.y);
    }
    updatingScrollbars_ = false;
}

void ScrollRect::Notify() {
    Vector2 n = normalizedPosition();
    if (n == lastNotified_) return;
    // Stored before the listeners run, so one that scrolls again from its callback is compared
    // with the newest value.
    lastNotified_ = n;
    onValueChanged.Invoke(n);
}

// A scrollbar assigned here while enabled is displayed by UpdateScrollbars but not listened to
// until the next OnEnable.
void ScrollRect::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("movementType", movementType);
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
    v.Field("horizontalScrollbar", horizontalScrollbar);
    v.Field("verticalScrollbar", verticalScrollbar);
}

}  // namespace engine::ui
