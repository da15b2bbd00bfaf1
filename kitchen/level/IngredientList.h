#pragma once
// The ingredient panel: on RecipeSet, row k shows the picture of the recipe's ingredient k, with
// the cut icon when it can be cut and the fry icon when it can be fried.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kitchen/level/IngredientKind.h"
#include "kitchen/level/IngredientListElement.h"

struct RecipeSet;

namespace Game::Scripts::V2 {

class IngredientList : public engine::Component {
public:
    engine::Ref<IngredientListElement> ingredientListElement1;
    engine::Ref<IngredientListElement> ingredientListElement2;
    engine::Ref<IngredientListElement> ingredientListElement3;
    // The picture (resource path) shown for each kind.
    struct KindPicture {
        IngredientKind kind = IngredientKind::None;
        std::string sprite;
        void Fields(engine::FieldVisitor& visitor);
    };
    std::vector<KindPicture> pictures{
        {IngredientKind::Chicken, "art/food/chicken_raw"}, {IngredientKind::Lettuce, "art/food/lettuce"},
        {IngredientKind::Tomato, "art/food/tomato"},       {IngredientKind::Avocado, "art/food/avocado"},
        {IngredientKind::Melon, "art/food/melon"},         {IngredientKind::Broccoli, "art/food/broccoli"},
        {IngredientKind::Bread, "art/food/bread"},
    };

    // The picture of a kind; empty for an empty slot or a kind without a picture.
    std::string PictureOf(IngredientKind kind) const;

    void OnRecipeSet(const RecipeSet& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
