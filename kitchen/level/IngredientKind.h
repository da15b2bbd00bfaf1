#pragma once
// The kinds of ingredient a recipe slot can hold. Content names them in lower case ("chicken");
// the kitchen turns a kind into a copy of its ingredient template.
#include <optional>
#include <string_view>

#include "engine/json/EnumNames.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Game::Scripts::V2 {

enum class IngredientKind { None, Chicken, Lettuce, Tomato, Avocado, Melon, Broccoli, Bread };

ENGINE_ENUM_NAMES(IngredientKind, {IngredientKind::None, "none"}, {IngredientKind::Chicken, "chicken"},
                  {IngredientKind::Lettuce, "lettuce"}, {IngredientKind::Tomato, "tomato"},
                  {IngredientKind::Avocado, "avocado"}, {IngredientKind::Melon, "melon"},
                  {IngredientKind::Broccoli, "broccoli"}, {IngredientKind::Bread, "bread"})

// Lettuce, tomato, avocado, melon and broccoli.
constexpr bool IsVegetable(IngredientKind kind) {
    return kind == IngredientKind::Lettuce || kind == IngredientKind::Tomato ||
           kind == IngredientKind::Avocado || kind == IngredientKind::Melon ||
           kind == IngredientKind::Broccoli;
}

// Every ingredient is cut on the board; only chicken goes into the pan.
constexpr bool IsCutable(IngredientKind kind) {
    return kind != IngredientKind::None;
}
constexpr bool IsFryable(IngredientKind kind) {
    return kind == IngredientKind::Chicken;
}

// The object-type code of an ingredient as the research rows and the cat's triggers write it
// (chicken 1, lettuce 6, tomato 7, avocado 9, melon 10, broccoli 35, bread 17; none 0).
Orv::Trelis::Tov::VelmoraGameDatabase_tov::InGameObjectTypes ObjectTypeOf(IngredientKind kind);

// The kind named in content ("chicken"), or nullopt for a name that is not a kind.
std::optional<IngredientKind> IngredientKindFromName(std::string_view name);

}  // namespace Game::Scripts::V2
