/*
 * Renumbers the whole stack after the base class has changed the list, so a removal leaves no gap
 * in depth.
 */
#include "kitchen/hand/AutoUpdateZValuesInventory.h"

#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

void AutoUpdateZValuesInventory::AddToInventory(MoveAbleObject* mo) {
    InventoryStrategy::AddToInventory(mo);
    Restack();
}

void AutoUpdateZValuesInventory::RemoveFromInventory(MoveAbleObject* mo) {
    InventoryStrategy::RemoveFromInventory(mo);
    Restack();
}

void AutoUpdateZValuesInventory::Restack() {
    const float z0 = transform()->localPosition().z;
    int i = 0;
    for (MoveAbleObject* mo : Objects()) {
        engine::Vector3 p = mo->transform()->localPosition();
        // With the holder at local z = 2, three objects get 1.9, 1.8 and 1.7.
        p.z = z0 - 0.1f - 0.1f * static_cast<float>(i++);
        mo->transform()->SetLocalPosition(p);
    }
}

}  // namespace Game::Scripts::V2
