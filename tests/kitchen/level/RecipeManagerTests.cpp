/*
 * Checks what the recipe manager does when the kitchen scene opens: which ingredients it asks for,
 * where they go, and which events it sends in which order. Each load builds a new kitchen from
 * fakes; the factory records its calls and the listener writes the events it hears into g_events.
 * The manager takes its recipe from the level manager's selection, or from its own recipe field
 * when no level manager has been set up. Tests therefore prepare the selection or authoredRecipe
 * first, then call OpenKitchen, then read the records.
 */
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "kitchen/level/IIngredientFactory.h"
#include "kitchen/level/RecipeManager.h"
#include "telemetry/KitchenEvents.h"

namespace Game::Scripts::V2::testing {
namespace {

// Kept outside the scene objects, so that one list runs on across several scene loads. The fixture
// clears it before each test.
std::vector<std::string> g_events;

// Stands in for a bread slice of the food items: it knows the other slice of its pair.
class FakeBread : public engine::Component {
public:
    engine::Ref<engine::SceneObject> otherBread;
    int basketPosition = 0;
};

// Stands in for the kitchen's ingredient templates, fridge and bread counter.
class FakeIngredientFactory : public engine::Component, public IIngredientFactory {
public:
    std::vector<IngredientKind> created;
    std::vector<engine::Ref<engine::SceneObject>> fridge;
    std::vector<engine::Ref<engine::SceneObject>> basket;

    engine::SceneObject* CreateIngredient(IngredientKind kind) override {
        // Recorded before the copy is named, so the number in the name counts from 1: the first
        // call for chicken gives "chicken 1".
        created.push_back(kind);
        auto* copy = engine::SceneObject::Create(std::string(engine::EnumToName(kind)) + " " +
                                                 std::to_string(created.size()));
        if (kind == IngredientKind::Bread) copy->AddComponent<FakeBread>();
        return copy;
    }
    void AddToFridge(engine::SceneObject& item) override { fridge.emplace_back(&item); }
    void PairBreadSlices(engine::SceneObject& first, engine::SceneObject& second) override {
        // Both objects must have been created as Bread, since only those carry a FakeBread; the
        // result isn't checked for null.
        first.GetComponent<FakeBread>()->otherBread = &second;
        second.GetComponent<FakeBread>()->otherBread = &first;
    }
    void AddToBreadBasket(engine::SceneObject& slice) override {
        basket.emplace_back(&slice);
        // The size after adding gives positions that count from 1.
        slice.GetComponent<FakeBread>()->basketPosition = static_cast<int>(basket.size());
    }
};

// A kitchen object that listens from its creation, as every kitchen object does.
class KitchenListener : public engine::Component {
public:
    engine::Ref<FakeIngredientFactory> factory;

    void OnLevelStarted(const LevelStarted&) { g_events.push_back("LevelStarted"); }
    void OnRecipeSet(const RecipeSet& e) {
        // Taken when the event arrives, which proves that the ingredients exist before RecipeSet
        // is sent. Each load has a new factory, so the count starts at 0 again.
        std::size_t made = factory ? factory->created.size() : 0;
        g_events.push_back("RecipeSet " + std::to_string(e.Recipe ? e.Recipe->id : -1) + " after " +
                           std::to_string(made) + " ingredients");
    }

protected:
    void Awake() override {
        QEventManager::instance().AddListener<LevelStarted>(this, &KitchenListener::OnLevelStarted);
        QEventManager::instance().AddListener<RecipeSet>(this, &KitchenListener::OnRecipeSet);
    }
};

class RecipeManagerTest : public LevelTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it resets the scene manager with which the scene is
        // registered below.
        LevelTest::SetUp();
        g_events.clear();
        // The kitchen scene: the recipe manager first, so that it would run before the others
        // if it set up the kitchen on waking.
        engine::SceneManager::RegisterScene("MainScene 1", [this](engine::Scene& scene) {
            kitchenRecipeManager = scene.CreateObject("RecipeManager")->AddComponent<RecipeManager>();
            // Runs at each load and not at registration, so a test can still change authoredRecipe
            // before it calls OpenKitchen.
            kitchenRecipeManager->recipe = authoredRecipe;
            factory = scene.CreateObject("Ingredients")->AddComponent<FakeIngredientFactory>();
            scene.CreateObject("Listener")->AddComponent<KitchenListener>()->factory = factory;
        });
    }

    void OpenKitchen() {
        engine::SceneManager::LoadScene("MainScene 1");
        // One frame passes so that the kitchen is set up, and its events are sent, before the test
        // looks at the results.
        Frames(1);
    }

    Recipe authoredRecipe = MakeRecipe(99, IngredientKind::Tomato);
    // Both pointers are replaced at each load and refer to the latest kitchen only.
    RecipeManager* kitchenRecipeManager = nullptr;
    FakeIngredientFactory* factory = nullptr;
};

TEST_F(RecipeManagerTest, LevelStartedOnlyForTheFirstRecipeAndAlwaysBeforeRecipeSet) {
    ModuleDefinition module = MakeModule(0, {2, 1});
    module.levelsInModule[0].RecipesInLevel[0] =
        MakeRecipe(11, IngredientKind::Chicken, IngredientKind::Lettuce);
    module.levelsInModule[0].RecipesInLevel[1] = MakeRecipe(12, IngredientKind::Chicken);
    module.levelsInModule[1].RecipesInLevel[0] =
        MakeRecipe(21, IngredientKind::Chicken, IngredientKind::Melon, IngredientKind::Broccoli);
    LevelManager* levels = MakeLevelManager({module});
    levels->SetCurrentLevel(levels->AllLevels[0]);

    OpenKitchen();
    // The level manager outlives the scene load, so the selection carries over. The next kitchen
    // plays recipe 12 and sends no LevelStarted, as it isn't the first of its level.
    levels->SetNextRecipe();
    OpenKitchen();
    levels->SetNextLevel();
    OpenKitchen();
    // The selected recipe is still the first of its level, so a restart sends LevelStarted again.
    OpenKitchen();  // restart: same level and recipe

    EXPECT_EQ(g_events, (std::vector<std::string>{
                            "LevelStarted",
                            "RecipeSet 11 after 2 ingredients",  //
                            "RecipeSet 12 after 1 ingredients",  //
                            "LevelStarted",
                            "RecipeSet 21 after 3 ingredients",  //
                            "LevelStarted",
                            "RecipeSet 21 after 3 ingredients",
                        }));
    // Compares addresses: the loaded recipe is the level's own record, not a copy.
    EXPECT_EQ(kitchenRecipeManager->LoadedRecipe(), &levels->AllLevels[1]->RecipesInLevel[0]);
}

TEST_F(RecipeManagerTest, OneBreadTemplateGivesTwoLinkedSlicesInTheBasket) {
    // Bread stands in the middle to show that both slices are made at its turn. Three objects give
    // four creations: chicken 1, bread 2 and 3, avocado 4. The slices go to the basket and the
    // other two to the fridge.
    authoredRecipe = MakeRecipe(5, IngredientKind::Chicken, IngredientKind::Bread, IngredientKind::Avocado);
    OpenKitchen();

    EXPECT_EQ(factory->created,
              (std::vector<IngredientKind>{IngredientKind::Chicken, IngredientKind::Bread,
                                           IngredientKind::Bread, IngredientKind::Avocado}));
    ASSERT_EQ(factory->fridge.size(), 2u);
    EXPECT_EQ(factory->fridge[0]->name(), "chicken 1");
    EXPECT_EQ(factory->fridge[1]->name(), "avocado 4");

    ASSERT_EQ(factory->basket.size(), 2u);
    engine::SceneObject* first = factory->basket[0].Get();
    engine::SceneObject* second = factory->basket[1].Get();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetComponent<FakeBread>()->otherBread.Get(), second);
    EXPECT_EQ(second->GetComponent<FakeBread>()->otherBread.Get(), first);
    EXPECT_EQ(first->GetComponent<FakeBread>()->basketPosition, 1);
    EXPECT_EQ(second->GetComponent<FakeBread>()->basketPosition, 2);
}

TEST_F(RecipeManagerTest, KitchenOpenedDirectlyPlaysTheAuthoredRecipe) {
    // The kinds None in the first and third place are skipped, which leaves one ingredient. No
    // level is selected, so there is no LevelStarted either.
    authoredRecipe = MakeRecipe(7, IngredientKind::None, IngredientKind::Lettuce, IngredientKind::None);
    OpenKitchen();
    EXPECT_EQ(g_events, (std::vector<std::string>{"RecipeSet 7 after 1 ingredients"}));
    EXPECT_EQ(factory->created, (std::vector<IngredientKind>{IngredientKind::Lettuce}));
    EXPECT_EQ(kitchenRecipeManager->LoadedRecipe(), &kitchenRecipeManager->recipe);
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
