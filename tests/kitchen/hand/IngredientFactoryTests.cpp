// The recipe manager creates a recipe's food through the kitchen's templates.
#include <memory>
#include <optional>

#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/food/KitchenIngredientFactory.h"
#include "kitchen/level/PageAddressReader.h"
#include "kitchen/level/RecipeManager.h"
#include "tests/kitchen/hand/KitchenFixture.h"

namespace kitchen_test {
namespace {

// Starts a recipe in a kitchen whose templates are switched off, and checks where the food made
// from them ends up. Factory and manager are wired up inside one batch, so the templates,
// destinations and recipe are all set before the single frame that makes the food. Chicken goes to
// the fridge and bread to the counter, and a kind without a template yields only a warning.
TEST(IngredientFactory, ARecipesFoodGoesToTheFridgeAndTheBreadBasket) {
    Kitchen k;
    // Query, application facts and default store are static, so they are set here before the
    // manager exists; otherwise values from an earlier test could reach it. The store is kept in
    // memory.
    PageAddressReader::SetConfiguredQuery(std::nullopt);
    engine::Application::ResetFacts();
    engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());

    Station* fridge = nullptr;
    KitchenIngredientFactory* factory = nullptr;
    {
        engine::LifecycleBatch batch;
        fridge = k.world.CreateObject("Fridge")->AddComponent<Station>();
        fridge->transform()->SetPosition({-8.0f, 3.0f, 0.0f});
        factory = k.world.CreateWith<KitchenIngredientFactory>("Ingredients");
        factory->fridge = fridge;
        factory->breadCounter = k.counter3;
        factory->droppedBreadButton = k.droppedBreadButton;
        // The fixture's chicken and bread serve as templates, kept out of play.
        for (MoveAbleObject* mo : std::initializer_list<MoveAbleObject*>{k.chicken, k.bread1}) {
            // Passing true keeps the object's place in the world while it is detached from its
            // parent.
            mo->transform()->SetParent(nullptr, true);
            mo->gameObject()->SetActive(false);
        }
        factory->templates = {{IngredientKind::Chicken, k.chicken}, {IngredientKind::Bread, k.bread1}};
        auto* manager = k.world.CreateWith<RecipeManager>("Recipe manager");
        manager->recipe.object1 = IngredientKind::Chicken;
        manager->recipe.object2 = IngredientKind::Bread;
        manager->recipe.object3 = IngredientKind::Tomato;  // no template: nothing is made
        manager->recipe.dropBread = false;
    }
    k.world.StepFrames(1);

    auto inFridge = fridge->Inventory()->Objects();
    // Only the chicken: the bread goes to the counter and the tomato is not made.
    ASSERT_EQ(inFridge.size(), 1u);
    auto* chicken = dynamic_cast<Chicken*>(inFridge[0]);
    ASSERT_NE(chicken, nullptr);
    EXPECT_NE(chicken, k.chicken);
    EXPECT_EQ(chicken->name(), "Chicken");
    // The template was switched off, so the copy has to be switched on after it is made.
    EXPECT_TRUE(chicken->gameObject()->activeInHierarchy());
    EXPECT_TRUE(chicken->Contaminated);

    std::vector<Bread*> slices;
    // The template bread1 is filtered out, so that only newly made slices are counted.
    for (MoveAbleObject* mo : k.counter3->Inventory()->Objects())
        if (auto* b = dynamic_cast<Bread*>(mo); b && b != k.bread1) slices.push_back(b);
    // A single bread entry in the recipe makes two slices, each linked to the other.
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0]->otherBread.Get(), slices[1]);
    EXPECT_EQ(slices[1]->otherBread.Get(), slices[0]);
    for (Bread* b : slices) {
        EXPECT_EQ(b->droppedBreadButton.Get(), k.droppedBreadButton);
        EXPECT_FALSE(b->shouldDrop);  // the recipe was announced after they were made
    }
    EXPECT_TRUE(k.log.Contains(engine::LogSeverity::Warning, "no template for tomato"));
    k.log.Clear();
}

}  // namespace
}  // namespace kitchen_test
