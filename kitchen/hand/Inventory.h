#pragma once
// The plain inventory: the list and its bookkeeping, no restacking (the fridge, the trash can).
#include "kitchen/hand/InventoryStrategy.h"

namespace Game::Scripts::V2 {

class Inventory : public InventoryStrategy {};

}  // namespace Game::Scripts::V2
