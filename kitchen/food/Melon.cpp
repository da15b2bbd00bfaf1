/*
 * Adds to the shared vegetable cut a change of shape and a separate grip. The grip switch depends
 * on the state that Vegetable::Cut sets.
 */
#include "kitchen/food/Melon.h"

#include "engine/physics2d/CircleCollider2D.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/SceneTweens.h"

namespace Game::Scripts::V2 {

void Melon::Fields(engine::FieldVisitor& v) {
    Vegetable::Fields(v);
    v.Field("cutTransformPositionInHand", cutTransformPositionInHand);
}

void Melon::Cut() {
    Vegetable::Cut();
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->radius = kCutColliderRadius;
    // Brings the scale to one almost at once, in a hundredth of a second.
    engine::Tweens::Scale(*transform(), engine::Vector3::one(), 0.01f);
}

void Melon::UpdateLocalTransformOnPickedUp() {
    // Without an authored cut grip, the base class chooses the pose.
    if (CutState == CutState::Cut && cutTransformPositionInHand) {
        const engine::Transform* grip = cutTransformPositionInHand.Get();
        ApplyGripPose(grip, grip);
    } else {
        Vegetable::UpdateLocalTransformOnPickedUp();
    }
}

}  // namespace Game::Scripts::V2
