/*
 * Takes the clicked item from the hand onto the board and spreads its contamination and contact
 * marks. ClickInteract first runs every check that can refuse the item, then moves it from the
 * hand to the board's inventory, and last marks the board and whatever the board stands on. When
 * the board itself is lifted, PickedUpByHand restacks the drawing order of its load.
 */
#include "kitchen/hand/CuttingBoard.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Vegetable.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/InventoryAttachment.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Game::Scripts::V2 {

void CuttingBoard::Fields(engine::FieldVisitor& v) {
    MoveAbleObject::Fields(v);
    v.Field("Inventory", inventory);
    v.Field("InventoryLocation", inventoryLocation);
}

void CuttingBoard::Awake() {
    MoveAbleObject::Awake();
    InventoryStrategy* inv = InventoryAttachment::Attach(*this, *this, inventory);
    inv->Initialize();
}

void CuttingBoard::ClickInteract(InteractableObject* other) {
    // Nothing is cut in the sink.
    if (position == static_cast<int>(Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::SINK)) return;
    auto* item = dynamic_cast<MoveAbleObject*>(other);
    if (!item || dynamic_cast<CuttingBoard*>(item)) return;
    InventoryStrategy* inv = Inventory();
    // An occupied board refuses the item, which keeps it to one at a time. All refusals return
    // before EmptyHand, so the item stays in the hand.
    if (!inv || !inv->Objects().empty()) return;
    if (auto* bread = dynamic_cast<Bread*>(item); bread && bread->shouldDrop && !bread->CheckIfBreadDropped())
        return;

    HandleContamination(item);
    engine::Transform* t = item->transform();
    t->SetParent(transform(), true);
    t->SetPosition(transform()->position());
    Hand::Instance()->EmptyHand();
    inv->AddToInventory(item);
    item->Placed(this);
    item->SetSpriteRenderSortingOrder(1, engine::MaskInteraction::None);
    item->ResetLocalTransform();

    if (dynamic_cast<Chicken*>(item)) ContactWithMeat = true;
    if (dynamic_cast<Vegetable*>(item)) ContactWithVegetable = true;
    // The worktop under the board is marked by whatever goes on the board, clean or not.
    auto* source = dynamic_cast<IContaminable*>(item);
    // Null when the board stands on nothing, or on something that cannot be contaminated; the item
    // then affects the board alone.
    auto* under = inventoryParent.As<IContaminable>().Get();
    if (source && under) under->ContaminateBy(source);
}

// Items are drawn from order 3 upwards in list order, instead of the 1 they get when placed. With
// a single item on the board, that item gets 3.
void CuttingBoard::PickedUpByHand() {
    MoveAbleObject::PickedUpByHand();
    int i = 0;
    if (InventoryStrategy* inv = Inventory())
        for (MoveAbleObject* item : inv->Objects())
            item->SetSpriteRenderSortingOrder(3 + i++, engine::MaskInteraction::None);
}

}  // namespace Game::Scripts::V2
