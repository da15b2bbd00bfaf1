#pragma once
// An inventory that restacks its objects after every change: the i-th object (from 0) keeps its
// local x and y and gets local z = (holder's local z) - 0.1 - 0.1 i, so later objects are drawn
// in front.
#include "kitchen/hand/InventoryStrategy.h"

namespace Game::Scripts::V2 {

class AutoUpdateZValuesInventory : public InventoryStrategy {
public:
    void AddToInventory(MoveAbleObject* mo) override;
    void RemoveFromInventory(MoveAbleObject* mo) override;

private:
    void Restack();
};

}  // namespace Game::Scripts::V2
