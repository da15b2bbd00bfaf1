#pragma once
// Gives a holder (a station, a board, a pan, a plate) the inventory it keeps its objects in: the
// one its layout names, else the one on its own object, else a new restacking one. The inventory
// is told who holds it, and the holder's field then names it.
#include "engine/scene/Ref.h"

namespace engine {
class Component;
}

namespace Game::Scripts::V2 {

class IHasInventory;
class InventoryStrategy;

class InventoryAttachment {
public:
    static InventoryStrategy* Attach(engine::Component& owner, IHasInventory& holder,
                                     engine::Ref<InventoryStrategy>& inventory);
};

}  // namespace Game::Scripts::V2
