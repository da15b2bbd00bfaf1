#pragma once
// A melon: once cut it lies as flat slices (a wider round collider, its natural scale) and is held
// by its own cut grip.
#include "engine/scene/Ref.h"
#include "kitchen/food/Vegetable.h"

namespace Game::Scripts::V2 {

class Melon : public Vegetable {
public:
    static constexpr float kCutColliderRadius = 2.5f;

    engine::Ref<engine::Transform> cutTransformPositionInHand;

    void Cut() override;
    void UpdateLocalTransformOnPickedUp() override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
