/*
 * Translates ingredient kinds at the kitchen's borders: into the telemetry's object types on the
 * way out, and from content names on the way in.
 */
#include "kitchen/level/IngredientKind.h"

namespace Game::Scripts::V2 {

Orv::Trelis::Tov::VelmoraGameDatabase_tov::InGameObjectTypes ObjectTypeOf(IngredientKind kind) {
    using Types = Orv::Trelis::Tov::VelmoraGameDatabase_tov::InGameObjectTypes;
    switch (kind) {
        case IngredientKind::Chicken:
            return Types::MEAT_CHICKEN;
        case IngredientKind::Lettuce:
            return Types::VEGI_SALAD;
        case IngredientKind::Tomato:
            return Types::VEGI_TOMATO;
        case IngredientKind::Avocado:
            return Types::VEGI_AVOCADO;
        case IngredientKind::Melon:
            return Types::VEGI_WATERMELON;
        case IngredientKind::Broccoli:
            return Types::VEGI_BROCOLI;
        case IngredientKind::Bread:
            return Types::MISC_BREAD;
        // None shares the return after the switch with values outside the enum. There is no
        // default case, so compilers can warn when a new kind is not handled here.
        case IngredientKind::None:
            break;
    }
    return Types::NONE;
}

std::optional<IngredientKind> IngredientKindFromName(std::string_view name) {
    // The name table lists "none" too, so that name yields IngredientKind::None, not nullopt.
    return engine::TryEnumFromName<IngredientKind>(name);
}

}  // namespace Game::Scripts::V2
