#pragma once
// A falling slice of bread drawn by an animation of its own (a path from the worktop to the floor).
// Animations and cut scenes call DropBread; the kitchen's own bread falls through Bread instead.
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class DroppedBread : public engine::Component {
public:
    // The path animation (this object's animator when not set).
    engine::Ref<engine::Animator> breadPath;

    // Shows the slice and plays its path from the start.
    void DropBread();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
