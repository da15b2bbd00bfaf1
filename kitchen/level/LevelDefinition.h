#pragma once
// One level: recipes played one after the other. `locked` starts as authored and changes while
// the game runs (UnlockNextLevel); `levelIndex` is the level's place in the selected module,
// written at start-up.
#include <string>
#include <vector>

#include "kitchen/level/Recipe.h"

namespace Game::Scripts::V2 {

class LevelDefinition {
public:
    std::string name;
    std::vector<Recipe> RecipesInLevel;
    bool locked = false;
    int levelIndex = 0;
    // The end scene shows the feedback pages after this level.
    bool feedback = false;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace Game::Scripts::V2
