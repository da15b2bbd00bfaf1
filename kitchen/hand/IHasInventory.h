#pragma once
// A holder of movable objects (a station, a board, a pan, a plate): its inventory, and the location
// that objects placed in it take as their position.
namespace Game::Scripts::V2 {

class InventoryStrategy;

class IHasInventory {
public:
    virtual ~IHasInventory() = default;

    virtual InventoryStrategy* Inventory() = 0;
    // A LocationEnum value.
    virtual int InventoryLocation() const = 0;
};

}  // namespace Game::Scripts::V2
