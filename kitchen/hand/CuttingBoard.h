#pragma once
// The cutting board: carries one item at a time. Whatever is put on it passes its contamination to
// the board, and a board standing on a counter section marks that section contaminated by the item.
// Lifted, it takes its item along, drawn above it.
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/IifsaContaminable.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

class CuttingBoard : public MoveAbleObject,
                     public IHasInventory,
                     public IContaminable,
                     public IifsaContaminable {
public:
    // A restacking inventory is attached when none is set.
    engine::Ref<InventoryStrategy> inventory;
    int inventoryLocation = 27;  // CUTTING_BOARD

    InventoryStrategy* Inventory() override { return inventory.Get(); }
    int InventoryLocation() const override { return inventoryLocation; }

    void ClickInteract(InteractableObject* other) override;
    void PickedUpByHand() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
