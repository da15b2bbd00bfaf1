/*
 * Finds or creates a holder's inventory and links the two in both directions.
 */
#include "kitchen/hand/InventoryAttachment.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/hand/AutoUpdateZValuesInventory.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/InventoryStrategy.h"

namespace Game::Scripts::V2 {

InventoryStrategy* InventoryAttachment::Attach(engine::Component& owner, IHasInventory& holder,
                                               engine::Ref<InventoryStrategy>& inventory) {
    InventoryStrategy* inv = inventory.Get();
    if (!inv) inv = owner.GetComponent<InventoryStrategy>();
    if (!inv) inv = owner.gameObject()->AddComponent<AutoUpdateZValuesInventory>();
    // Set whichever way the inventory was found, so that Holder() is right even when the inventory
    // sits on a different object from its holder.
    inv->holder = &holder;
    inventory = inv;
    return inv;
}

}  // namespace Game::Scripts::V2
