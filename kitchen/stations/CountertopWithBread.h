#pragma once
// The counter section with the bread basket: the two slices of a recipe lie in the basket's two
// places. Anything else is put down as on any other section.
#include "engine/scene/Ref.h"
#include "kitchen/hand/CounterTop.h"

namespace Game::Scripts::V2 {

class CountertopWithBread : public CounterTop {
public:
    // The two places in the basket.
    engine::Ref<engine::Transform> breadPos1;
    engine::Ref<engine::Transform> breadPos2;

    // Bread goes to the first free place of the basket (nothing happens when both are taken).
    void PositionAndAddToinventory(MoveAbleObject* mo) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
