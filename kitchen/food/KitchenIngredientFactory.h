#pragma once
// The kitchen's ingredient templates, and where new ingredients go: chicken and vegetables into the
// fridge, the two slices of a bread template (paired, each knowing the other) into the bread basket.
// The recipe manager creates a recipe's ingredients through it.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kitchen/level/IIngredientFactory.h"
#include "kitchen/level/IngredientKind.h"

namespace Game::Scripts::V2 {

class DroppedBreadButton;
class MoveAbleObject;
class Station;

// One template: an object of the scene (usually inactive) that is copied for each new ingredient.
struct IngredientTemplate {
    IngredientKind kind = IngredientKind::None;
    engine::Ref<MoveAbleObject> prefab;

    void Fields(engine::FieldVisitor& visitor);
};

class KitchenIngredientFactory : public engine::Component, public IIngredientFactory {
public:
    std::vector<IngredientTemplate> templates;
    engine::Ref<Station> fridge;
    // The counter section with the bread basket.
    engine::Ref<Station> breadCounter;
    engine::Ref<DroppedBreadButton> droppedBreadButton;

    // A copy of the kind's template, named after the kind ("Chicken"; "Bread (1)" when a "Bread"
    // is already in the kitchen).
    engine::SceneObject* CreateIngredient(IngredientKind kind) override;
    static std::string NameFor(IngredientKind kind);
    void AddToFridge(engine::SceneObject& ingredient) override;
    void PairBreadSlices(engine::SceneObject& first, engine::SceneObject& second) override;
    void AddToBreadBasket(engine::SceneObject& slice) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
