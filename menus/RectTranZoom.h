#pragma once
// Grows a rectangle by ZoomAmount over ZoomDuration seconds: each frame its scale is the scale at
// the start plus ZoomAmount − time left × ZoomAmount / ZoomDuration, on all three axes.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

class RectTranZoom : public engine::Component {
public:
    // This object's rectangle unless the layout names one.
    engine::Ref<engine::ui::RectTransform> RectToZoom;
    bool StartZoomAtStart = false;
    float ZoomDuration = 3.0f;
    float ZoomAmount = 0.2f;

    engine::ui::UIEvent<> OnZoomEnd;

    void StartZoom();
    bool isZooming() const { return _zoomStarted; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool _zoomStarted = false;
    float _remainingZoomDuration = 0.0f;
    engine::Vector3 _startScale{1.0f, 1.0f, 1.0f};
};
