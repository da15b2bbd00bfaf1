#pragma once
// Turns the stripes of a background about the view axis, RotationSpeed degrees per second, from
// the first frame on.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class RotatingBackground : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> rotationStripes;
    float RotationSpeed = 5.0f;
    bool rotationStarted = false;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
};
