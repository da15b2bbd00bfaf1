#pragma once
// The trash can: takes only bread that has fallen on the floor (ObjectThrownOut). A hint button
// above it shows while the hand carries such a slice.
#include "engine/scene/Ref.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/InteractableObject.h"
#include "kitchen/hand/InventoryStrategy.h"

namespace Game::Scripts::V2 {

class TrashBreadButton;

class TrashCan : public InteractableObject, public IHasInventory {
public:
    // Where thrown-away items lie (the can itself when not set).
    engine::Ref<engine::Transform> trashpileTransform;
    engine::Ref<TrashBreadButton> trashBreadButton;
    // A plain inventory is attached when none is set.
    engine::Ref<InventoryStrategy> inventory;
    int inventoryLocation = 0;

    InventoryStrategy* Inventory() override { return inventory.Get(); }
    int InventoryLocation() const override { return inventoryLocation; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ClickInteract(InteractableObject* other) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
