/*
 * Registers the level session's component types under the names that layout documents use to refer
 * to them.
 */
#include "kitchen/level/LevelComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/level/GameTimer.h"
#include "kitchen/level/InGameGUI.h"
#include "kitchen/level/IngredientList.h"
#include "kitchen/level/IngredientListElement.h"
#include "kitchen/level/MainGUI.h"
#include "kitchen/level/RecipeManager.h"

namespace Game::Scripts::V2 {

void LevelComponents::Register() {
    using engine::ComponentRegistry;
    // The string is the key, separate from the C++ class name: renaming a class leaves layouts
    // working, while changing its string breaks layouts that use it.
    ComponentRegistry::Register<RecipeManager>("RecipeManager");
    ComponentRegistry::Register<GameTimer>("GameTimer");
    ComponentRegistry::Register<IngredientList>("IngredientList");
    ComponentRegistry::Register<IngredientListElement>("IngredientListElement");
    ComponentRegistry::Register<MainGUI>("MainGUI");
    ComponentRegistry::Register<InGameGUI>("InGameGUI");
}

}  // namespace Game::Scripts::V2
