/*
 * Exposes a level's data to the field visitor, each member under the name given as a string.
 */
#include "kitchen/level/LevelDefinition.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void LevelDefinition::Fields(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("RecipesInLevel", RecipesInLevel);
    v.Field("locked", locked);
    v.Field("levelIndex", levelIndex);
    v.Field("feedback", feedback);
}

}  // namespace Game::Scripts::V2
