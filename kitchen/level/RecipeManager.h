#pragma once
// Sets the kitchen up when the kitchen scene opens: once every object of the scene exists (and
// listens), it creates the current recipe's ingredients and announces the recipe. For the first
// recipe of a level it raises LevelStarted first, so LevelStarted always precedes RecipeSet.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kitchen/level/IIngredientFactory.h"
#include "kitchen/level/Recipe.h"

namespace Game::Scripts::V2 {

class RecipeManager : public engine::Component {
public:
    // The recipe to load; the authored value is used only when no level is selected (the kitchen
    // scene opened directly).
    Recipe recipe;
    // Creates and places the ingredients; when not set, the scene's first IIngredientFactory.
    engine::Ref<IIngredientFactory> ingredientFactory;

    // The recipe announced by the last RecipeSet (the level's own record when a level is selected).
    const Recipe* LoadedRecipe() const { return loaded_; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void CreateIngredient(IIngredientFactory& factory, IngredientKind kind);

    const Recipe* loaded_ = nullptr;
};

}  // namespace Game::Scripts::V2
