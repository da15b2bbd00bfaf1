#pragma once
// InventoryStrategy: the ordered list of movable objects a holder keeps, and the bookkeeping of
// putting one in (it leaves its previous holder, takes this holder's location) and taking it out.
//
// Its holder is the IHasInventory that attached it, else the one on its own object. When it is
// created it takes in every movable object of its subtree that does not share the holder's name
// (so a board holding its own inventory does not list itself).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Notifier.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class IHasInventory;
class MoveAbleObject;

class InventoryStrategy : public engine::Component {
public:
    std::vector<engine::Ref<MoveAbleObject>> listOfObjectsInInventory;
    // After every add and remove.
    engine::Notifier<> inventoryChanged;
    // Set by the holder that attaches this inventory.
    engine::Ref<IHasInventory> holder;

    virtual void AddToInventory(MoveAbleObject* mo);
    virtual void RemoveFromInventory(MoveAbleObject* mo);

    // The objects still alive, in order.
    std::vector<MoveAbleObject*> Objects() const;
    bool Contains(const MoveAbleObject* mo) const;
    IHasInventory* Holder() const;

    // Takes in the subtree's objects once; the holder calls it when it needs the list before this
    // component has woken.
    void Initialize();

protected:
    void Awake() override;

private:
    bool initialized_ = false;
};

}  // namespace Game::Scripts::V2
