/*
 * Runs a timed growth of a rectangle: StartZoom records the starting scale and the time, and
 * Update works out the scale from these until the time is up, then raises OnZoomEnd.
 */
#include "menus/RectTranZoom.h"

#include <algorithm>

#include "engine/async/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/ReducedMotion.h"

void RectTranZoom::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("RectToZoom", RectToZoom);
    v.Field("StartZoomAtStart", StartZoomAtStart);
    v.Field("ZoomDuration", ZoomDuration);
    v.Field("ZoomAmount", ZoomAmount);
}

void RectTranZoom::Awake() {
    if (RectToZoom.IsEmpty()) RectToZoom = engine::Ref<engine::ui::RectTransform>::FromObject(transform());
    if (!RectToZoom.Get())
        engine::Log::Error("RectTranZoom on \"" + name() + "\": no image was found to zoom");
}

void RectTranZoom::Start() {
    if (StartZoomAtStart) StartZoom();
}

void RectTranZoom::StartZoom() {
    engine::ui::RectTransform* rect = RectToZoom.Get();
    if (!rect) return;
    // Taken anew at each start, so a second zoom grows from the size the first one reached.
    _startScale = rect->localScale();
    _remainingZoomDuration = ZoomDuration;
    _zoomStarted = true;
}

void RectTranZoom::Update() {
    if (!_zoomStarted) return;
    engine::ui::RectTransform* rect = RectToZoom.Get();
    if (!rect) {
        _zoomStarted = false;
        return;
    }
    _remainingZoomDuration -= engine::Time::deltaTime();
    // Reduced motion shows the zoomed size at once; the end still comes when it is due.
    const float left = engine::ReducedMotion::enabled() ? 0.0f : std::max(_remainingZoomDuration, 0.0f);
    // With amount 0.2, duration 3 and 1.5 s left, z is 0.2 - 0.1 = 0.1. A duration of zero or less
    // takes the full amount at once, which avoids a division by zero.
    const float z = ZoomDuration > 0.0f ? ZoomAmount - left * ZoomAmount / ZoomDuration : ZoomAmount;
    rect->SetLocalScale({_startScale.x + z, _startScale.y + z, _startScale.z + z});
    if (_remainingZoomDuration <= 0.0f) {
        // The state is settled before the event, so a listener may call StartZoom again without
        // its values being overwritten.
        _zoomStarted = false;
        _remainingZoomDuration = ZoomDuration;
        OnZoomEnd.Invoke();
    }
}
