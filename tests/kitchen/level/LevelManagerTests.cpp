/*
 * Checks how the level manager picks a module at launch and then walks through its levels and
 * recipes. The query and the module list must be in place before the manager wakes, since it makes
 * its choice then; MakeLevelManager sees to that order. After that the tests move the selection
 * with SetCurrentLevel, SetNextRecipe and SetNextLevel, while UnlockNextLevel changes the locked
 * flags in the definitions themselves. The last tests cover the stored onboarding flag and content
 * that can't be loaded.
 */
#include <optional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "kitchen/level/PullUrlParameters.h"

namespace Game::Scripts::V2::testing {
namespace {

class LevelManagerTest : public LevelTest {};

TEST_F(LevelManagerTest, LaunchParameterMChoosesTheModule) {
    struct Case {
        std::optional<std::string> query;
        int moduleId;
    };
    for (const auto& c : std::vector<Case>{
             {"m=165", 1},
             {"m=291", 2},
             {"m=303", 3},
             {"m=412&r=110", 4},
             {"m=", 0},
             {"m=999", 0},
             {"r=202", 0},
             {std::nullopt, 0},
         }) {
        // Without the reset, the manager of the previous row would still be the instance and the
        // new one would destroy itself. Reset doesn't touch the recorded log, so that is cleared
        // separately.
        Reset();
        problems.clear();
        LevelManager* manager = MakeLevelManager(FiveModules(), c.query);
        ASSERT_NE(manager->selectedModule, nullptr);
        EXPECT_EQ(manager->selectedModule->id, c.moduleId) << c.query.value_or("<none>");
        // Module k has k + 1 levels, so "m=303" must give 4. The count shows that the levels come
        // from the chosen module.
        EXPECT_EQ(manager->AllLevels.size(), static_cast<std::size_t>(c.moduleId) + 1);
        EXPECT_TRUE(problems.empty())
            << "an unknown value falls back silently: " << c.query.value_or("<none>");
    }
}

TEST_F(LevelManagerTest, LevelsOfTheChosenModuleAreNumberedInOrder) {
    LevelManager* manager = MakeLevelManager(FiveModules(), "m=303");
    ASSERT_EQ(manager->AllLevels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // AllLevels points into the selected module and holds no copies, so levelsInModule must
        // not grow or move while these pointers are in use.
        EXPECT_EQ(manager->AllLevels[static_cast<std::size_t>(i)],
                  &manager->selectedModule->levelsInModule[static_cast<std::size_t>(i)]);
        EXPECT_EQ(manager->AllLevels[static_cast<std::size_t>(i)]->levelIndex, i);
    }
    EXPECT_EQ(manager->CurrentlySelectedLevel, nullptr);
    EXPECT_EQ(LevelManager::Instance(), manager);
}

TEST_F(LevelManagerTest, ModuleMissingFromShortContentFallsBackToTheFirst) {
    // The ids differ from the positions on purpose. 412 asks for index 4, the list has two
    // entries, and the module at index 0 (id 7) is taken. Unlike an unknown value, this logs a
    // problem.
    LevelManager* manager = MakeLevelManager({MakeModule(7, {1}), MakeModule(8, {1})}, "m=412");
    EXPECT_EQ(manager->selectedModule->id, 7);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("index 4"), std::string::npos) << problems[0];
}

TEST_F(LevelManagerTest, SecondManagerDestroysItselfAndKeepsTheFirst) {
    LevelManager* first = MakeLevelManager(FiveModules(), "m=165");
    first->SetCurrentLevel(first->AllLevels[1]);
    auto* second = engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
    EXPECT_TRUE(second->isDestroyed);
    Frames(1);
    EXPECT_EQ(LevelManager::Instance(), first);
    EXPECT_EQ(first->CurrentlySelectedLevel, first->AllLevels[1]);
}

// Two levels (two recipes, then one) in a module that locks completed levels.
TEST_F(LevelManagerTest, ProgressionAtTheEndsOfALevelAndOfTheModule) {
    // The first level starts open with recipes 1 and 2; the second starts locked with one recipe.
    LevelManager* m = MakeLevelManager({MakeModule(0, {2, 1}, /*lockOnCompletion=*/true)});
    LevelDefinition* first = m->AllLevels[0];
    LevelDefinition* last = m->AllLevels[1];

    // In the menu nothing is selected.
    EXPECT_FALSE(m->MoreRecipesInLevel());
    EXPECT_FALSE(m->MoreLevelsAvailable());
    m->UnlockNextLevel();
    EXPECT_FALSE(first->locked);
    EXPECT_TRUE(last->locked);
    // The yes-or-no queries above answer false without a selection, but there is no recipe to
    // return here, so the call throws.
    EXPECT_THROW((void)m->CurrentRecipe(), std::logic_error);

    m->SetCurrentLevel(first);
    EXPECT_TRUE(m->FirstRecipe());
    EXPECT_TRUE(m->MoreRecipesInLevel());
    EXPECT_TRUE(m->MoreLevelsAvailable());
    EXPECT_EQ(m->CurrentRecipe().id, 1);

    m->SetNextRecipe();  // the last recipe of the level
    EXPECT_FALSE(m->FirstRecipe());
    EXPECT_FALSE(m->MoreRecipesInLevel());
    EXPECT_EQ(m->CurrentRecipe().id, 2);

    // With lockLevelsOnCompletion set, one call locks the finished level and opens the one after
    // it.
    m->UnlockNextLevel();  // level completed
    EXPECT_TRUE(first->locked);
    EXPECT_FALSE(last->locked);
    EXPECT_FALSE(m->AllLevelsCompleted());

    m->SetNextLevel();
    EXPECT_EQ(m->CurrentlySelectedLevel, last);
    // SetNextRecipe had moved the index to 1; a new level has to start again at its first recipe.
    EXPECT_EQ(m->currentlySelectedRecipe, 0);
    EXPECT_FALSE(m->MoreRecipesInLevel());
    EXPECT_FALSE(m->MoreLevelsAvailable());

    m->UnlockNextLevel();  // the module's last level: locked, nothing unlocked
    EXPECT_TRUE(last->locked);
    EXPECT_TRUE(first->locked);
    EXPECT_TRUE(m->AllLevelsCompleted());

    m->SetNextLevel();  // no next level: the selection stays
    EXPECT_EQ(m->CurrentlySelectedLevel, last);
}

TEST_F(LevelManagerTest, WithoutLockingCompletedLevelsStayOpen) {
    LevelManager* m = MakeLevelManager({MakeModule(0, {1, 1})});
    m->SetCurrentLevel(m->AllLevels[0]);
    m->UnlockNextLevel();
    EXPECT_FALSE(m->AllLevels[0]->locked);
    EXPECT_FALSE(m->AllLevels[1]->locked);
    m->SetNextLevel();
    m->UnlockNextLevel();
    EXPECT_FALSE(m->AllLevels[1]->locked);
    // Finishing the last level isn't enough here: AllLevelsCompleted stays false while the
    // finished levels are left open.
    EXPECT_FALSE(m->AllLevelsCompleted());
}

TEST_F(LevelManagerTest, OnboardingFlagIsStoredAndReadAtTheNextStart) {
    LevelManager* m = MakeLevelManager(FiveModules());
    // A copy, because the key is still needed after the scene reset that ends this manager's run.
    const std::string key = m->onboardingKey;
    EXPECT_FALSE(m->OnboardingPlayed());
    m->SetOnboardingPlayed(true);
    EXPECT_TRUE(m->OnboardingPlayed());
    auto& store = engine::KeyValueStore::Default();
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.GetInt(key, -1), 1);
    EXPECT_FALSE(store.HasUnsavedChanges());

    // Only the scenes are reset. The fixture's own Reset would also swap in an empty settings
    // store and lose the flag.
    engine::SceneManager::Reset();  // a new run with the same stored settings
    EXPECT_TRUE(MakeLevelManager(FiveModules())->OnboardingPlayed());
    LevelManager::Instance()->SetOnboardingPlayed(false);
    EXPECT_EQ(store.GetInt(key, -1), 0);
}

TEST_F(LevelManagerTest, UnreadableContentLeavesNoLevelsAndKeepsTheError) {
    PageAddressReader::SetConfiguredQuery("m=165");
    LevelManager* manager = nullptr;
    {
        engine::LifecycleBatch batch;
        manager = engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
        // allModules stays empty, so the manager loads from this path when the batch ends and it
        // wakes. The path has no extension; the error reports it with ".json" added.
        manager->contentPath = "content/no-such-modules";
    }
    ASSERT_NE(manager->GetContentError(), nullptr);
    EXPECT_EQ(manager->GetContentError()->File(), "content/no-such-modules.json");
    EXPECT_EQ(manager->selectedModule, nullptr);
    EXPECT_TRUE(manager->AllLevels.empty());
    EXPECT_FALSE(manager->MoreLevelsAvailable());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("content/no-such-modules.json"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
