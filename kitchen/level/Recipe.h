#pragma once
// One kitchen game: up to three ingredients, an optional countdown and the distractions it arms.
// Authored content, read-only while the game runs.
#include <array>

#include "kitchen/level/IngredientKind.h"

namespace engine {
class FieldVisitor;
}

namespace Game::Scripts::V2 {

class Recipe {
public:
    int id = 0;
    // The three ingredient slots, created in this order; an empty slot (None) is skipped.
    IngredientKind object1 = IngredientKind::None;
    IngredientKind object2 = IngredientKind::None;
    IngredientKind object3 = IngredientKind::None;
    // Seconds of countdown; 0: the game has no clock.
    int timerTime = 0;
    // Bread falls to the floor when it is first put down.
    bool dropBread = false;
    // The cat is armed; the three codes below are object-type codes (0: not used).
    bool catAppear = false;
    int pickedUpObject = 0;
    int putDownObject = 0;
    int putDownOnObject = 0;

    std::array<IngredientKind, 3> Objects() const { return {object1, object2, object3}; }

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace Game::Scripts::V2
