#pragma once
// Station: a fixed place that holds carried objects (counter sections, the sink, the fridge, the
// stove). Tapped while the hand holds something, it takes the held object: by default it picks up
// the object's contamination (if it can carry any) and places it where the object stood when the
// scene started, or at the station itself.
#include <unordered_map>

#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/InteractableObject.h"
#include "kitchen/hand/InventoryStrategy.h"

namespace Game::Scripts::V2 {

class MoveAbleObject;

class Station : public InteractableObject, public IHasInventory {
public:
    // The station's inventory (an AutoUpdateZValuesInventory is attached when none is set).
    engine::Ref<InventoryStrategy> inventory;
    int inventoryLocation = 0;
    // Where each object that lay here when the scene started stood (world position).
    std::unordered_map<engine::Ref<MoveAbleObject>, engine::Vector3> positionByType;

    InventoryStrategy* Inventory() override;
    int InventoryLocation() const override;
    // InventoryLocation = the authored position; the inventory (attached if missing).
    virtual void SetInventoryStrategy();
    // Parents `mo` here at its remembered place (or the station's), slightly in front; adds it.
    virtual void PositionAndAddToinventory(MoveAbleObject* mo);
    // Gives `mo` the parent, world rotation, local position and scale of `targetTransform`; adds it.
    virtual void CopyTransformValuesAndAddToInventory(MoveAbleObject* mo, engine::Transform* targetTransform);
    // Parent, local position and rotation (and scale) of `from` onto `to`.
    virtual void CopyAllTransformValues(engine::Transform* from, engine::Transform* to, bool copyScale);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ClickInteract(InteractableObject* other) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
