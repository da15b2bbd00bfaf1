/*
 * Fills the ingredient panel when a recipe is announced. Awake subscribes to RecipeSet, and the
 * handler pairs the recipe's objects with the three rows by index, looking up each picture through
 * PictureOf.
 */
#include "kitchen/level/IngredientList.h"

#include <array>

#include "engine/scene/FieldVisitor.h"
#include "kitchen/level/Recipe.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void IngredientList::Fields(engine::FieldVisitor& v) {
    v.Field("ingredientListElement1", ingredientListElement1);
    v.Field("ingredientListElement2", ingredientListElement2);
    v.Field("ingredientListElement3", ingredientListElement3);
    v.Field("pictures", pictures);
}

void IngredientList::KindPicture::Fields(engine::FieldVisitor& v) {
    v.Field("kind", kind);
    v.Field("sprite", sprite);
}

void IngredientList::Awake() {
    QEventManager::instance().AddListener<RecipeSet>(this, &IngredientList::OnRecipeSet);
}

std::string IngredientList::PictureOf(IngredientKind kind) const {
    // The first matching entry wins. None is refused even if the list has an entry for it, so an
    // empty slot gets an empty path.
    for (const auto& p : pictures)
        if (p.kind == kind && kind != IngredientKind::None) return p.sprite;
    return {};
}

void IngredientList::OnRecipeSet(const RecipeSet& e) {
    if (!e.Recipe) return;
    const std::array<IngredientListElement*, 3> rows{
        ingredientListElement1.Get(), ingredientListElement2.Get(), ingredientListElement3.Get()};
    const auto kinds = e.Recipe->Objects();
    // An unset row is skipped without shifting the others. Chicken shows both icons, bread only
    // the cut icon, and None neither.
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k]) rows[k]->Show(PictureOf(kinds[k]), IsCutable(kinds[k]), IsFryable(kinds[k]));
}

}  // namespace Game::Scripts::V2
