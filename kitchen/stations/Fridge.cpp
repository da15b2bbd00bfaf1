/*
 * Stores ingredients on shelf slots and couples access to them to the door. A tap either hands the
 * held object to the fridge or toggles the door, and the open flag decides which. The same flag is
 * copied to the colliders of the contents whenever the door moves and when an initial item is
 * added, so the two have to change together.
 */
#include "kitchen/stations/Fridge.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/scene/FieldVisitor.h"
#include "kitchen/cat/MirrelCat.h"
#include "kitchen/food/Avocado.h"
#include "kitchen/food/Broccoli.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/food/Melon.h"
#include "kitchen/food/Tomato.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Inventory.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Game::Scripts::V2 {
namespace {

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// Covers objects with several colliders; one left enabled would still take taps through the closed
// door.
void SetCollidersEnabled(MoveAbleObject& mo, bool enabled) {
    for (engine::Collider2D* c : mo.gameObject()->GetComponents<engine::Collider2D>()) c->SetEnabled(enabled);
}

}  // namespace

void Fridge::Fields(engine::FieldVisitor& v) {
    Station::Fields(v);
    v.Field("doorAnim", doorAnim);
    v.Field("chickenPosition", chickenPosition);
    v.Field("lettucePosition", lettucePosition);
    v.Field("avocadoPosition", avocadoPosition);
    v.Field("melonTransform", melonTransform);
    v.Field("tomatoTransform", tomatoTransform);
    v.Field("brocoliTransform", brocoliTransform);
}

void Fridge::Awake() {
    Station::Awake();
    // The fallback applies when no animator was authored.
    if (doorAnim.IsEmpty()) doorAnim = GetComponent<engine::Animator>();
    // Brings contents already in the inventory in line with the authored door state.
    UpdateContentColliders();
}

// Prefers the inventory set on the field, then one already on this object, and adds a new one as a
// last resort, so running it again does not stack up components. The holder is set in all three
// cases.
void Fridge::SetInventoryStrategy() {
    inventoryLocation = position;
    InventoryStrategy* inv = inventory.Get();
    if (!inv) inv = GetComponent<InventoryStrategy>();
    if (!inv) inv = gameObject()->AddComponent<::Game::Scripts::V2::Inventory>();
    inv->holder = static_cast<IHasInventory*>(this);
    inventory = inv;
}

// Null has two meanings for the caller: a kind without a shelf, or a shelf that was not authored.
// AddInitialItem treats both alike.
engine::Transform* Fridge::SlotFor(const MoveAbleObject& mo) const {
    if (dynamic_cast<const Chicken*>(&mo)) return chickenPosition.Get();
    if (dynamic_cast<const Melon*>(&mo)) return melonTransform.Get();
    if (dynamic_cast<const Lettuce*>(&mo)) return lettucePosition.Get();
    if (dynamic_cast<const Avocado*>(&mo)) return avocadoPosition.Get();
    if (dynamic_cast<const Tomato*>(&mo)) return tomatoTransform.Get();
    if (dynamic_cast<const Broccoli*>(&mo)) return brocoliTransform.Get();
    return nullptr;
}

void Fridge::AddInitialItem(MoveAbleObject* mo) {
    if (!mo) return;
    if (InventoryStrategy* inv = Inventory()) inv->AddToInventory(mo);
    engine::Transform* slot = SlotFor(*mo);
    if (slot) {
        transformInFridge = slot;
        CopyAllTransformValues(slot, mo->transform(), true);
        // Despite the map's name the key is the object itself, so two foods of one kind have
        // separate entries. The value is the slot's world position at this moment.
        positionByType[mo] = slot->position();
    } else {
        // Not a kind the fridge has a shelf for: it stands at the fridge itself.
        mo->transform()->SetParent(transform(), true);
        mo->transform()->SetPosition(transform()->position());
    }
    mo->position = static_cast<int>(Location::FRIDGE);
    // Nothing can be tapped through a closed door.
    SetCollidersEnabled(*mo, open);
}

void Fridge::OnPointerClick(engine::PointerEventData&) {
    Hand* hand = Hand::Instance();
    MoveAbleObject* held = hand ? hand->ItemInHand.Get() : nullptr;
    // With the door open and something in the hand, a tap does not close the door, even if
    // ClickInteract then refuses the object. With the door closed, a held object does not matter
    // and the tap opens it.
    if (open && held) {
        InteractEvent e;
        e.on = this;
        e.with = held;
        // Raised before ClickInteract, while the object has not yet left the hand.
        QEventManager::instance().Raise(e);
        ClickInteract(held);
        return;
    }
    ToggleDoor();
}

void Fridge::ToggleDoor() {
    // The trigger is chosen from the state before the flip: an open door gets the close trigger.
    // The event and the colliders below use the new state, so the flip has to stay between them.
    if (auto* a = doorAnim.Get()) a->SetTrigger(open ? kCloseTrigger : kOpenTrigger);
    open = !open;
    FridgeDoor e;
    e.Opened = open;
    QEventManager::instance().Raise(e);
    UpdateContentColliders();
}

void Fridge::UpdateContentColliders() {
    if (InventoryStrategy* inv = Inventory())
        for (MoveAbleObject* mo : inv->Objects()) SetCollidersEnabled(*mo, open);
}

void Fridge::ClickInteract(InteractableObject* other) {
    // The fridge takes no contamination from what is put back. The cat is not put in the fridge.
    auto* mo = dynamic_cast<MoveAbleObject*>(other);
    // The cast also turns a null argument into null, so this one test covers nothing, non-movable
    // things and the cat. Returning here leaves the object in the hand.
    if (!mo || dynamic_cast<MirrelCat*>(mo)) return;
    PositionAndAddToinventory(mo);
    mo->SetSpriteRenderSortingOrder(1, engine::MaskInteraction::None);
    Hand::Instance()->EmptyHand();
}

}  // namespace Game::Scripts::V2
