/*
 * Links the food in the pan with the stove beneath it. ClickInteract puts food in and remembers it
 * as the thing to fry, SetStove and PickedUpByHand maintain the on-stove flag, and Update fries
 * while flag, stove and food all agree. The remembered food is dropped once the inventory reports
 * that it is empty.
 */
#include "kitchen/stations/Pan.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/InventoryAttachment.h"
#include "kitchen/stations/Stove.h"

namespace Game::Scripts::V2 {

void Pan::Fields(engine::FieldVisitor& v) {
    MoveAbleObject::Fields(v);
    v.Field("meatTransform", meatTransform);
    v.Field("Inventory", inventory);
    v.Field("InventoryLocation", inventoryLocation);
}

void Pan::Awake() {
    MoveAbleObject::Awake();
    InventoryStrategy* inv = InventoryAttachment::Attach(*this, *this, inventory);
    // The callback holds a Ref instead of a raw this, so a change reported after the pan is gone
    // finds null and does nothing.
    engine::Ref<Pan> self = this;
    inv->inventoryChanged.Add([self] {
        Pan* pan = self.Get();
        if (!pan) return;
        InventoryStrategy* in = pan->Inventory();
        if (!in || in->Objects().empty()) pan->fryable = nullptr;
    });
    // Comes after the listener is added, so a change raised during initialisation is not missed.
    inv->Initialize();
}

void Pan::Update() {
    // The flag is tested separately because lifting the pan clears it but leaves the stove
    // reference set.
    if (!PanIsOnStove) return;
    Stove* on = stove.Get();
    IFryable* food = fryable.Get();
    if (on && on->turnedOn && food) food->FryFryable();
}

void Pan::SetStove(Stove* onStove) {
    stove = onStove;
    PanIsOnStove = onStove != nullptr;
}

void Pan::StoveTurned(bool isOn) {
    // With several fryable foods the last one in inventory order wins: for A then B, B is heated.
    // If none is found, the food remembered by ClickInteract stays.
    if (InventoryStrategy* inv = Inventory())
        for (MoveAbleObject* mo : inv->Objects())
            if (auto* f = dynamic_cast<IFryable*>(mo)) fryable = f;
    IFryable* food = fryable.Get();
    if (!food) return;
    // A stove switched on under a pan that has been lifted off it heats nothing.
    if (isOn && PanIsOnStove)
        food->BeginCalculateTemp();
    else
        food->PauseFrying();
}

void Pan::ClickInteract(InteractableObject* other) {
    // Only cut chicken goes in the pan.
    auto* chicken = dynamic_cast<Chicken*>(other);
    // Anything refused here stays in the hand, as the hand is emptied further down.
    if (!chicken || chicken->CutState != CutState::Cut) return;
    engine::Transform* t = chicken->transform();
    t->SetParent(transform(), true);
    const engine::Transform* place = meatTransform.Get();
    t->SetPosition((place ? place : transform())->position());
    chicken->ResetLocalTransform();
    fryable = static_cast<IFryable*>(chicken);
    Hand::Instance()->EmptyHand();
    if (InventoryStrategy* inv = Inventory()) inv->AddToInventory(chicken);
    chicken->Placed(this);
    const auto* own = spriteRenderer.Get();
    // One step above the pan's own picture: a pan at order 3 puts the chicken at 4, and a pan
    // without a renderer puts it at 1.
    chicken->SetSpriteRenderSortingOrder((own ? own->sortingOrder : 0) + 1, engine::MaskInteraction::None);
}

void Pan::PickedUpByHand() {
    MoveAbleObject::PickedUpByHand();
    PanIsOnStove = false;
    // The stove lets go only if it still refers to this pan, so a different pan standing there by
    // now is not detached.
    if (Stove* s = stove.Get(); s && s->fryingPan.Get() == this) s->fryingPan = nullptr;
    int i = 0;
    if (InventoryStrategy* inv = Inventory())
        for (MoveAbleObject* item : inv->Objects()) {
            // Frying is stopped per item, not just for the remembered one, since the pan may hold
            // more than one fryable food.
            if (auto* f = dynamic_cast<IFryable*>(item)) f->FryableRemovedFromStove();
            // Items get 3, 4, 5 and so on in inventory order, which keeps their stacking while the
            // pan is carried.
            item->SetSpriteRenderSortingOrder(3 + i++, engine::MaskInteraction::None);
        }
}

}  // namespace Game::Scripts::V2
