/*
 * Places washed tools on fixed slots. AddToolToRack picks the slot by the tool's kind, makes the
 * tool a sibling of the slot with the same transform, and then records it in the rack's inventory.
 */
#include "kitchen/sink/DryingRack.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/hand/Inventory.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "kitchen/sink/SinkTool.h"

namespace Game::Scripts::V2 {

void DryingRack::Fields(engine::FieldVisitor& v) {
    Station::Fields(v);
    v.Field("cuttingBoardOnRack", cuttingBoardOnRack);
    v.Field("knifeOnRack", knifeOnRack);
    v.Field("panOnRack", panOnRack);
    v.Field("plateOnRack", plateOnRack);
}

void DryingRack::SetInventoryStrategy() {
    // Adds an Inventory only when neither the field nor the object already has a strategy. The
    // full name is needed because Inventory alone means the accessor method here.
    if (inventory.IsEmpty() && !GetComponent<InventoryStrategy>())
        inventory = gameObject()->AddComponent<Game::Scripts::V2::Inventory>();
    Station::SetInventoryStrategy();
}

bool DryingRack::AddToolToRack(MoveAbleObject* tool) {
    engine::Transform* slot = nullptr;
    switch (SinkToolOf(tool)) {
        case SinkTool::Pan:
            slot = panOnRack.Get();
            break;
        case SinkTool::Plate:
            slot = plateOnRack.Get();
            break;
        case SinkTool::Knife:
            slot = knifeOnRack.Get();
            break;
        case SinkTool::CuttingBoard:
            slot = cuttingBoardOnRack.Get();
            break;
        case SinkTool::None:
            break;
    }
    // Covers a kind without a slot as well as a slot left unset; the tool has not been touched
    // yet.
    if (!slot) return false;
    // Not a put-down by the hand: no PutDownObjectFromHand for the rack.
    engine::Transform* t = tool->transform();
    // Parent first: the slot's local position and scale below only fit the tool once both share a
    // parent.
    t->SetParent(slot->parent(), true);
    t->SetRotation(slot->rotation());
    t->SetLocalPosition(slot->localPosition());
    t->SetLocalScale(slot->localScale());
    if (InventoryStrategy* inv = Inventory()) inv->AddToInventory(tool);
    tool->SetSpriteRenderSortingOrder(0, engine::MaskInteraction::VisibleOutsideMask);
    return true;
}

}  // namespace Game::Scripts::V2
