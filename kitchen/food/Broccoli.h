#pragma once
// Broccoli: once cut, its collider takes the size of the cut picture.
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/scene/Ref.h"
#include "kitchen/food/Vegetable.h"

namespace Game::Scripts::V2 {

class Broccoli : public Vegetable {
public:
    engine::Ref<engine::BoxCollider2D> boxCollider2D;

    void Cut() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
