#pragma once
// The drying rack next to the sink: washed tools land on their own slot (pan, plate, knife, board).
#include "engine/scene/Ref.h"
#include "kitchen/hand/Station.h"

namespace Game::Scripts::V2 {

class DryingRack : public Station {
public:
    engine::Ref<engine::Transform> cuttingBoardOnRack;
    engine::Ref<engine::Transform> knifeOnRack;
    engine::Ref<engine::Transform> panOnRack;
    engine::Ref<engine::Transform> plateOnRack;

    // Puts a pan, plate, knife or board on its slot (out of wherever it was); false for anything
    // else, which stays where it is.
    bool AddToolToRack(MoveAbleObject* tool);

    // A plain inventory: the slots fix where everything stands.
    void SetInventoryStrategy() override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
