/*
 * Receives the item in the hand when the station is tapped. Awake attaches the inventory, fills it
 * and remembers where its objects stand; later a tap raises an InteractEvent and calls
 * ClickInteract, which passes on contamination, places the object and empties the hand. Subclasses
 * can replace single steps, since the placing methods are virtual.
 */
#include "kitchen/hand/Station.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/InventoryAttachment.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void Station::Fields(engine::FieldVisitor& v) {
    InteractableObject::Fields(v);
    v.Field("Inventory", inventory);
    v.Field("InventoryLocation", inventoryLocation);
}

void Station::Awake() {
    InteractableObject::Awake();
    SetInventoryStrategy();
    if (InventoryStrategy* inv = Inventory()) {
        // The inventory may not have woken yet; without this call its list could be empty and no
        // places would be remembered.
        inv->Initialize();
        for (MoveAbleObject* mo : inv->Objects()) positionByType[mo] = mo->transform()->position();
    }
}

InventoryStrategy* Station::Inventory() {
    return inventory.Get();
}

int Station::InventoryLocation() const {
    return inventoryLocation;
}

void Station::SetInventoryStrategy() {
    // Set before the inventory is filled, because AddToInventory copies InventoryLocation() into
    // each object's `position`.
    inventoryLocation = position;
    InventoryAttachment::Attach(*this, *this, inventory);
}

void Station::PositionAndAddToinventory(MoveAbleObject* mo) {
    if (!mo) return;
    engine::Transform* t = mo->transform();
    t->SetParent(transform(), true);
    auto known = positionByType.find(mo);
    engine::Vector3 place = known != positionByType.end() ? known->second : transform()->position();
    // Only the local copy is shifted: a remembered z of 2.0 gives 1.99 at each placement, so
    // repeated placing does not creep forward.
    place.z -= 0.01f;
    t->SetPosition(place);
    mo->ResetLocalTransform();
    if (InventoryStrategy* inv = Inventory()) inv->AddToInventory(mo);
    // Announced after the inventory has been updated, so `inventoryParent` already names the new
    // holder.
    mo->Placed(this);
    mo->SetSpriteRenderSortingOrder(0, engine::MaskInteraction::None);
}

void Station::CopyTransformValuesAndAddToInventory(MoveAbleObject* mo, engine::Transform* target) {
    if (!mo || !target) return;
    engine::Transform* t = mo->transform();
    // The object becomes a sibling of `target`, not a child of the station. Sharing a parent is
    // what makes the copied local position and scale mean the same for both.
    t->SetParent(target->parent(), true);
    t->SetRotation(target->rotation());
    t->SetLocalPosition(target->localPosition());
    t->SetLocalScale(target->localScale());
    if (InventoryStrategy* inv = Inventory()) inv->AddToInventory(mo);
    mo->SetSpriteRenderSortingOrder(0, engine::MaskInteraction::VisibleOutsideMask);
    mo->Placed(this);
}

// `to` is the one that changes. No inventory is updated and no event raised, so the caller must do
// both if the object changes holder.
void Station::CopyAllTransformValues(engine::Transform* from, engine::Transform* to, bool copyScale) {
    if (!from || !to) return;
    to->SetParent(from->parent(), true);
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    if (copyScale) to->SetLocalScale(from->localScale());
}

void Station::OnPointerClick(engine::PointerEventData&) {
    Hand* hand = Hand::Instance();
    MoveAbleObject* held = hand->ItemInHand.Get();
    // A tap with an empty hand does nothing here, not even raise the event.
    if (!held) return;
    Game::Scripts::V2::InteractEvent e;
    e.on = this;
    e.with = held;
    QEventManager::instance().Raise(e);
    ClickInteract(held);
}

void Station::ClickInteract(InteractableObject* other) {
    auto* mo = dynamic_cast<MoveAbleObject*>(other);
    // Anything that is not movable is refused before any change, and the hand keeps it.
    if (!mo) return;
    if (dynamic_cast<IContaminable*>(mo)) HandleContamination(mo);
    PositionAndAddToinventory(mo);
    Hand::Instance()->EmptyHand();
}

}  // namespace Game::Scripts::V2
