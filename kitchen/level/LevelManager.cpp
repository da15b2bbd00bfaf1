/*
 * Holds the module list and tracks the player's place in it. Awake loads the content and calls
 * SetLevelsBasedOnModule, which fills AllLevels with pointers into allModules; the selection
 * methods then move CurrentlySelectedLevel and currentlySelectedRecipe along that list. Because of
 * these pointers, allModules must not be resized without calling SetLevelsBasedOnModule again.
 */
#include "kitchen/level/LevelManager.h"

#include <stdexcept>

#include "core/Core.h"
#include "engine/platform/KeyValueStore.h"
#include "kitchen/level/ModuleContent.h"
#include "kitchen/level/PullUrlParameters.h"

namespace Game::Scripts::V2 {

void LevelManager::Fields(engine::FieldVisitor& visitor) {
    GenericSingletonClass::Fields(visitor);
    visitor.Field("levelPrefix", levelPrefix);
    visitor.Field("onboardingKey", onboardingKey);
    visitor.Field("allModules", allModules);
    visitor.Field("contentPath", contentPath);
}

void LevelManager::Awake() {
    GenericSingletonClass::Awake();
    // An instance that the singleton base has marked as destroyed must not load content or pick a
    // module.
    if (isDestroyed) return;
    if (allModules.empty()) {
        try {
            // When Load throws, the assignment does not happen and allModules stays empty, so
            // SetLevelsBasedOnModule below returns early with no levels.
            allModules = ModuleContent::Load(contentPath);
        } catch (const ContentError& e) {
            contentError_ = e;
            Orv::Core::Always::LogError(e.what());
        }
    }
    onboardingPlayed_ = engine::KeyValueStore::Default().GetInt(onboardingKey, 0) == 1;
    SetLevelsBasedOnModule();
}

void LevelManager::SetLevelsBasedOnModule() {
    CurrentlySelectedLevel = nullptr;
    currentlySelectedRecipe = 0;
    AllLevels.clear();
    selectedModule = nullptr;
    if (allModules.empty()) return;
    PullUrlParameters* parameters = PullUrlParameters::Instance();
    parameters->EnsureRead();
    int index = parameters->GetModuleIndex();
    if (index >= static_cast<int>(allModules.size())) {
        // The content is short of the module the study arm asks for: play the first one.
        Orv::Core::Always::LogWarning("No module at index " + std::to_string(index) + " of " +
                                      std::to_string(allModules.size()) + "; the first module is used");
        index = 0;
    }
    selectedModule = &allModules[static_cast<std::size_t>(index)];
    // Iterating by reference makes the stored pointers refer to the module's own levels, not to
    // copies. The list's size before each push is the level's index, which SetNextLevel and
    // UnlockNextLevel use to find the following level.
    for (auto& level : selectedModule->levelsInModule) {
        level.levelIndex = static_cast<int>(AllLevels.size());
        AllLevels.push_back(&level);
    }
}

const Recipe& LevelManager::CurrentRecipe() const {
    if (!CurrentlySelectedLevel) throw std::logic_error("CurrentRecipe: no level is selected");
    const auto& recipes = CurrentlySelectedLevel->RecipesInLevel;
    if (currentlySelectedRecipe < 0 || currentlySelectedRecipe >= static_cast<int>(recipes.size()))
        throw std::logic_error("CurrentRecipe: level \"" + CurrentlySelectedLevel->name +
                               "\" has no recipe " + std::to_string(currentlySelectedRecipe));
    return recipes[static_cast<std::size_t>(currentlySelectedRecipe)];
}

bool LevelManager::MoreRecipesInLevel() const {
    if (!CurrentlySelectedLevel) return false;
    // The + 2 is the number of recipes needed for one to follow: with 3 recipes, index 1 gives 3
    // >= 3, true, and index 2 gives 3 >= 4, false.
    return static_cast<int>(CurrentlySelectedLevel->RecipesInLevel.size()) >= currentlySelectedRecipe + 2;
}

bool LevelManager::MoreLevelsAvailable() const {
    return CurrentlySelectedLevel &&
           static_cast<int>(AllLevels.size()) >= CurrentlySelectedLevel->levelIndex + 2;
}

void LevelManager::SetNextLevel() {
    if (!MoreLevelsAvailable()) {
        Orv::Core::Always::LogWarning("SetNextLevel: there is no next level");
        return;
    }
    currentlySelectedRecipe = 0;
    CurrentlySelectedLevel = AllLevels[static_cast<std::size_t>(CurrentlySelectedLevel->levelIndex + 1)];
}

// Works on the level just played, so it has to run before SetNextLevel; afterwards the newly
// selected level would be the one locked.
void LevelManager::UnlockNextLevel() {
    if (!CurrentlySelectedLevel) return;
    if (selectedModule && selectedModule->lockLevelsOnCompletion) CurrentlySelectedLevel->locked = true;
    if (MoreLevelsAvailable())
        AllLevels[static_cast<std::size_t>(CurrentlySelectedLevel->levelIndex + 1)]->locked = false;
}

// Completion is read from the lock flags alone: one unlocked level gives false, and an empty list
// gives true.
bool LevelManager::AllLevelsCompleted() const {
    for (const auto* level : AllLevels)
        if (!level->locked) return false;
    return true;
}

void LevelManager::SetOnboardingPlayed(bool played) {
    onboardingPlayed_ = played;
    auto& store = engine::KeyValueStore::Default();
    store.SetInt(onboardingKey, played ? 1 : 0);
    // A flag that a crash would lose would replay the onboarding video to a returning player.
    store.Save();
}

void LevelManager::SetCurrentLevel(LevelDefinition* level) {
    CurrentlySelectedLevel = level;
    currentlySelectedRecipe = 0;
}

}  // namespace Game::Scripts::V2
