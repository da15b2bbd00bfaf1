#pragma once
// Which module, level and recipe the player is on, kept across scene loads. It is created by the
// app before the menu is used; on waking it loads the module list (unless one was set), picks the
// module chosen by the launch parameter "m" and numbers that module's levels.
//
// When the module list cannot be loaded the manager holds no module and no levels and keeps the
// error (GetContentError) for the menu to show instead of the level buttons.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GenericSingletonClass.h"
#include "kitchen/level/ContentError.h"
#include "kitchen/level/ModuleDefinition.h"

namespace Game::Scripts::V2 {

class LevelManager : public GenericSingletonClass<LevelManager> {
public:
    // The level being played; null in the menu. Points into `allModules`, like AllLevels.
    LevelDefinition* CurrentlySelectedLevel = nullptr;
    // The selected module's levels.
    std::vector<LevelDefinition*> AllLevels;
    // Prefix of the stored per-level lock keys.
    std::string levelPrefix = "level";
    // Index of the recipe within the current level.
    int currentlySelectedRecipe = 0;
    // Stored-settings key of the onboarding flag.
    std::string onboardingKey = "OnboardingPlayed";
    std::vector<ModuleDefinition> allModules;
    ModuleDefinition* selectedModule = nullptr;
    // Where the module list comes from when none was set before the manager woke.
    std::string contentPath = "content/modules";

    bool OnboardingPlayed() const { return onboardingPlayed_; }

    // Picks selectedModule by "m" (a value without a module falls back to the first one), sets
    // AllLevels to its levels and writes levelIndex 0, 1, 2 ... into them.
    void SetLevelsBasedOnModule();
    // The current level's recipe at currentlySelectedRecipe; throws std::logic_error when no
    // level is selected or the index is outside the level.
    const Recipe& CurrentRecipe() const;
    bool FirstRecipe() const { return currentlySelectedRecipe == 0; }
    bool MoreRecipesInLevel() const;
    bool MoreLevelsAvailable() const;
    void SetNextRecipe() { currentlySelectedRecipe += 1; }
    // Recipe 0 of the next level; without a next level nothing changes.
    void SetNextLevel();
    // Locks the current level if the module says so and unlocks the next one, if any.
    void UnlockNextLevel();
    bool AllLevelsCompleted() const;
    // Stores the flag as 1 or 0 under onboardingKey.
    void SetOnboardingPlayed(bool played);

    // The level button chooses a level (null: none, back to the menu); the recipe index starts at 0.
    void SetCurrentLevel(LevelDefinition* level);

    // Set when the module list could not be loaded.
    const ContentError* GetContentError() const { return contentError_ ? &*contentError_ : nullptr; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    bool onboardingPlayed_ = false;
    std::optional<ContentError> contentError_;
};

}  // namespace Game::Scripts::V2
