#pragma once
// The coarse contact record the food-safety tracker reads: the object has touched raw meat or an
// unrinsed vegetable since it was last cleaned.
namespace Game::Scripts::V2 {

class IifsaContaminable {
public:
    virtual ~IifsaContaminable() = default;

    bool ContactWithVegetable = false;
    bool ContactWithMeat = false;
};

}  // namespace Game::Scripts::V2
