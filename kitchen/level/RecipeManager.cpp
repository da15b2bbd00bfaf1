#include "kitchen/level/RecipeManager.h"

#include "core/Core.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/level/IngredientKind.h"
#include "kitchen/level/LevelManager.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void RecipeManager::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("recipe", recipe);
    visitor.Field("ingredientFactory", ingredientFactory);
}

void RecipeManager::Start() {
    auto& bus = QEventManager::instance();
    const Recipe* toLoad = &recipe;
    LevelManager* levels = LevelManager::Instance();
    if (levels->CurrentlySelectedLevel) {
        toLoad = &levels->CurrentRecipe();
        recipe = *toLoad;
        if (levels->FirstRecipe()) bus.Raise(LevelStarted{});
    }

    IIngredientFactory* factory = ingredientFactory.Get();
    if (!factory) factory = engine::FindFirstObjectByType<IIngredientFactory>();
    if (factory) {
        for (IngredientKind kind : toLoad->Objects()) CreateIngredient(*factory, kind);
    } else {
        Orv::Core::Always::LogError(
            "RecipeManager: the kitchen has no ingredient factory; no ingredients are created");
    }

    loaded_ = toLoad;
    RecipeSet set;
    set.Recipe = toLoad;
    bus.Raise(set);
}

void RecipeManager::CreateIngredient(IIngredientFactory& factory, IngredientKind kind) {
    if (kind == IngredientKind::None) return;
    if (kind == IngredientKind::Bread) {
        engine::SceneObject* first = factory.CreateIngredient(kind);
        engine::SceneObject* second = factory.CreateIngredient(kind);
        if (!first || !second) return;
        factory.PairBreadSlices(*first, *second);
        factory.AddToBreadBasket(*first);
        factory.AddToBreadBasket(*second);
        return;
    }
    if (engine::SceneObject* item = factory.CreateIngredient(kind)) factory.AddToFridge(*item);
}

}  // namespace Game::Scripts::V2
