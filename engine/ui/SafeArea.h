#pragma once
// SafeArea: stretches its RectTransform over the part of its parent that no notch, rounded corner
// or system bar covers (Device::SafeArea, screen pixels, through the canvas's scale). Put it on the
// full-screen panel that holds a screen's controls; backgrounds stay outside it and reach the edges.
#include "engine/platform/Device.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class SafeArea : public Component {
public:
    void Fields(FieldVisitor& visitor) override;

    // Fits the rectangle to the insets now (done every frame the insets or the scale change).
    void Apply();

protected:
    void Awake() override;
    void Update() override;

private:
    SafeAreaInsets applied_{-1.0f, -1.0f, -1.0f, -1.0f};
    float appliedScale_ = 0.0f;
};

}  // namespace engine::ui
