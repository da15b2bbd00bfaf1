#pragma once
// The hint above the trash can: shown while the hand carries a slice of bread that has fallen on
// the floor, hidden when the hand is emptied. Tapping it only plays its press.
#include "engine/render/Picture.h"
#include "kitchen/hand/BasicSpriteButton.h"

struct EmptyHand;
struct PickUpMoveableObject;

namespace Game::Scripts::V2 {

class TrashBreadButton : public BasicSpriteButton {
public:
    // The icon it is shown with.
    engine::Picture icon;

    void OnPickUp(const PickUpMoveableObject& e);
    void OnEmptyHand(const EmptyHand& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
