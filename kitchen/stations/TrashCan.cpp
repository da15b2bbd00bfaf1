/*
 * Accepts a dropped slice from the hand and keeps it for good. A tap passes the held item to
 * ClickInteract, which refuses all but dropped bread, moves the slice to the pile, empties the
 * hand, stores the slice in the inventory and turns its colliders off. ObjectThrownOut follows
 * only when all that is done.
 */
#include "kitchen/stations/TrashCan.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/scene/FieldVisitor.h"
#include "kitchen/food/Bread.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Inventory.h"
#include "kitchen/stations/TrashBreadButton.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Game::Scripts::V2 {

void TrashCan::Fields(engine::FieldVisitor& v) {
    InteractableObject::Fields(v);
    v.Field("trashpileTransform", trashpileTransform);
    v.Field("trashBreadButton", trashBreadButton);
    v.Field("Inventory", inventory);
}

void TrashCan::Awake() {
    InteractableObject::Awake();
    inventoryLocation = position;
    InventoryStrategy* inv = inventory.Get();
    // Three sources are tried in turn: the field, a component already on this object, and a new
    // Inventory, so the can needs no setup in the layout.
    if (!inv) inv = GetComponent<InventoryStrategy>();
    if (!inv) inv = gameObject()->AddComponent<::Game::Scripts::V2::Inventory>();
    inv->holder = static_cast<IHasInventory*>(this);
    inventory = inv;
    inv->Initialize();
}

void TrashCan::OnPointerClick(engine::PointerEventData&) {
    Hand* hand = Hand::Instance();
    if (MoveAbleObject* held = hand ? hand->ItemInHand.Get() : nullptr) ClickInteract(held);
}

void TrashCan::ClickInteract(InteractableObject* other) {
    // Only bread from the floor is thrown away.
    auto* bread = dynamic_cast<Bread*>(other);
    // A refused item stays in the hand, since EmptyHand comes only after this test.
    if (!bread || !bread->IsDropped) return;
    engine::Transform* t = bread->transform();
    t->SetParent(transform(), true);
    const engine::Transform* pile = trashpileTransform.Get();
    t->SetPosition((pile ? pile : transform())->position());
    Hand::Instance()->EmptyHand();
    if (InventoryStrategy* inv = Inventory()) inv->AddToInventory(bread);
    bread->SetSpriteRenderSortingOrder(0, engine::MaskInteraction::None);
    bread->ResetLocalTransform();
    bread->position = static_cast<int>(Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::TRASH_BIN);
    // Thrown out is final: the slice sticks out of the can but no longer takes taps, so it cannot
    // be fished out and served after the throw-out was judged.
    for (engine::Collider2D* c : bread->gameObject()->GetComponents<engine::Collider2D>())
        c->SetEnabled(false);
    // Raised last, so listeners find the hand emptied and the slice marked as TRASH_BIN.
    ObjectThrownOut e;
    e.ThrownOutObject = bread;
    QEventManager::instance().Raise(e);
}

}  // namespace Game::Scripts::V2
