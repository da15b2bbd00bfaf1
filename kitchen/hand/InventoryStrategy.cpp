/*
 * Keeps a holder's list and each object's `inventoryParent` in step. Adding lists the object here,
 * has its previous inventory drop it, then records the new holder and location; both adding and
 * removing end by notifying listeners.
 */
#include "kitchen/hand/InventoryStrategy.h"

#include <algorithm>

#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

void InventoryStrategy::Awake() {
    Initialize();
}

void InventoryStrategy::Initialize() {
    // Awake and the holder may both call this, in either order. A second run would clear a list
    // already in use.
    if (initialized_) return;
    initialized_ = true;
    listOfObjectsInInventory.clear();
    for (MoveAbleObject* mo : gameObject()->GetComponentsInChildren<MoveAbleObject>())
        if (mo->name() != name()) AddToInventory(mo);
}

IHasInventory* InventoryStrategy::Holder() const {
    if (IHasInventory* h = holder.Get()) return h;
    return GetComponent<IHasInventory>();
}

bool InventoryStrategy::Contains(const MoveAbleObject* mo) const {
    return std::any_of(listOfObjectsInInventory.begin(), listOfObjectsInInventory.end(),
                       [mo](const engine::Ref<MoveAbleObject>& r) { return r.Get() == mo; });
}

std::vector<MoveAbleObject*> InventoryStrategy::Objects() const {
    std::vector<MoveAbleObject*> out;
    for (const auto& r : listOfObjectsInInventory)
        if (MoveAbleObject* mo = r.Get()) out.push_back(mo);
    return out;
}

void InventoryStrategy::AddToInventory(MoveAbleObject* mo) {
    if (!mo) return;
    IHasInventory* self = Holder();
    // Objects destroyed since leave no holes behind.
    std::erase_if(listOfObjectsInInventory, [](const engine::Ref<MoveAbleObject>& r) { return !r; });
    if (!Contains(mo)) listOfObjectsInInventory.push_back(mo);
    // Nothing is removed when the object already belongs here, since that would undo the insertion
    // above. RemoveFromInventory clears `inventoryParent`, so the new parent has to be assigned
    // after this step.
    if (IHasInventory* previous = mo->inventoryParent.Get(); previous && previous != self)
        if (InventoryStrategy* other = previous->Inventory(); other && other != this)
            other->RemoveFromInventory(mo);
    mo->inventoryParent = self;
    if (self) mo->position = self->InventoryLocation();
    inventoryChanged.Invoke();
}

void InventoryStrategy::RemoveFromInventory(MoveAbleObject* mo) {
    if (!mo) return;
    std::erase_if(listOfObjectsInInventory,
                  [mo](const engine::Ref<MoveAbleObject>& r) { return !r || r.Get() == mo; });
    // Cleared even if the object was not in this list, so call this on the inventory that holds
    // it. Its `position` keeps the old location.
    mo->inventoryParent = nullptr;
    inventoryChanged.Invoke();
}

}  // namespace Game::Scripts::V2
