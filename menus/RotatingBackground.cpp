/*
 * Adds a small turn to each stripe every frame once Start has run, and leaves them still under
 * reduced motion.
 */
#include "menus/RotatingBackground.h"

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/ReducedMotion.h"

void RotatingBackground::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("rotationStripes", rotationStripes);
    v.Field("RotationSpeed", RotationSpeed);
}

void RotatingBackground::Start() {
    rotationStarted = true;
}

void RotatingBackground::Update() {
    if (!rotationStarted || engine::ReducedMotion::enabled()) return;
    // Scaled by frame time to be independent of frame rate: speed 5 over 0.02 s turns 0.1 degrees.
    const float step = RotationSpeed * engine::Time::deltaTime();
    for (const auto& stripe : rotationStripes)
        if (engine::Transform* t = stripe.Get()) t->SetLocalRotation(t->localRotation() + step);
}
