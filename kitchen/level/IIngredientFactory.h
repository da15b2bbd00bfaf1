#pragma once
// How the recipe manager gets a recipe's ingredients into the kitchen, keyed by ingredient kind.
// The kitchen scene has one component that implements it: it holds the ingredient templates,
// the fridge, the bread counter and the dropped-bread button.
namespace engine {
class SceneObject;
}

namespace Game::Scripts::V2 {

enum class IngredientKind;

class IIngredientFactory {
public:
    virtual ~IIngredientFactory() = default;

    // A new copy of the kitchen's template for `kind` (never None), or null when the kitchen has
    // no template for it.
    virtual engine::SceneObject* CreateIngredient(IngredientKind kind) = 0;
    // Chicken and vegetables start on their shelf in the fridge.
    virtual void AddToFridge(engine::SceneObject& ingredient) = 0;
    // The two slices of one bread template: each becomes the other's otherBread, and both get
    // the kitchen's dropped-bread button.
    virtual void PairBreadSlices(engine::SceneObject& first, engine::SceneObject& second) = 0;
    // Places a slice in the bread basket: the first slice on bread position 1, the second on 2.
    virtual void AddToBreadBasket(engine::SceneObject& slice) = 0;
};

}  // namespace Game::Scripts::V2
