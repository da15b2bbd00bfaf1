#pragma once
// The frying pan: takes cut chicken, and fries it every frame while it stands on a stove that is
// on. Lifted off the stove, it stops frying what is in it (and the thermometer's needle comes out).
#include "engine/scene/Ref.h"
#include "kitchen/food/IFryable.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

class Stove;

class Pan : public MoveAbleObject, public IHasInventory {
public:
    // Where meat lies in the pan (the pan's own position when not set).
    engine::Ref<engine::Transform> meatTransform;
    // The stove it stands on.
    engine::Ref<Stove> stove;
    // What it fries, or none.
    engine::Ref<IFryable> fryable;
    bool PanIsOnStove = false;
    // A restacking inventory is attached when none is set.
    engine::Ref<InventoryStrategy> inventory;
    int inventoryLocation = 28;  // PAN

    InventoryStrategy* Inventory() override { return inventory.Get(); }
    int InventoryLocation() const override { return inventoryLocation; }

    // The stove under it was switched: fries (or pauses) the last fryable food in it.
    void StoveTurned(bool isOn);
    // Put on `onStove` (null: lifted off).
    void SetStove(Stove* onStove);

    void ClickInteract(InteractableObject* other) override;
    void PickedUpByHand() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Game::Scripts::V2
