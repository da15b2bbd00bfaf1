/*
 * Checks what brings the cat into the kitchen, where it lands and when it stays away. Each kitchen
 * is built fresh inside the test, because the cat remembers that it has spawned. A recipe names
 * the object whose picking up or putting down calls the cat. The tests then act through taps and
 * read the recorded events together with the cat's own state. SpawnCat and RequestNewCat are also
 * called directly, without a recipe.
 */
#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "tests/kitchen/cat/CatFixture.h"

namespace cat_test {
namespace {

// These numbers name objects in a recipe. A 0 in their place names none, as the second case of the
// next test shows.
constexpr int kChicken = 1;
constexpr int kCuttingBoard = 22;
constexpr int kCounterSection = 30;

TEST(CatAppearance, TheFirstPickUpOfTheNamedObjectBringsTheCatAndLaterOnesDoNot) {
    CatKitchen k;
    k.SetRecipe(true, kChicken);
    EXPECT_FALSE(k.cat->catActive);

    k.TakeChickenFromFridge();
    // Fatal, because the next line reads the first recorded event.
    ASSERT_EQ(k.events->Count<DistractionAppear>(), 1);
    const auto appear = k.events->All<DistractionAppear>()[0];
    EXPECT_EQ(appear.Distraction.Get(), k.cat);
    CounterTop* section = k.CatSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(appear.AppearOn.Get(), section);
    EXPECT_TRUE(k.cat->catActive);
    EXPECT_TRUE(k.cat->catHasSpawned);
    EXPECT_FALSE(k.cat->hasBeenPickedUp);
    EXPECT_EQ(k.events->Count<PutDownObjectFromHand>(), 0) << "the game put the cat there, not the player";
    // Its hairs: dirt and contamination by the cat.
    EXPECT_EQ(k.HairsShown(*section), 2);
    EXPECT_TRUE(section->LooksDirty);
    EXPECT_TRUE(section->Contaminated);
    EXPECT_EQ(section->ContaminatedBy.Get(), static_cast<IContaminable*>(k.cat));

    // The chicken back into the fridge and out again: the cat does not come a second time.
    k.Tap(*k.fridge);
    k.TakeChickenFromFridge();
    // Makes sure the chicken really was taken a second time. Otherwise an unchanged count would
    // prove nothing.
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.chicken);
    EXPECT_EQ(k.events->Count<DistractionAppear>(), 1);
}

TEST(CatAppearance, ARecipeWithoutTheCatOrOtherObjectsLeavesItAway) {
    struct Case {
        bool catAppear;
        int pickedUpObject;
    };
    // Each case takes away one condition: the cat is switched off, no object is named, or a
    // different object from the one picked up is named.
    for (const Case c : {Case{false, kChicken}, Case{true, 0}, Case{true, kCuttingBoard}}) {
        CatKitchen k;
        k.SetRecipe(c.catAppear, c.pickedUpObject);
        k.TakeChickenFromFridge();
        EXPECT_EQ(k.events->Count<DistractionAppear>(), 0) << c.catAppear << " " << c.pickedUpObject;
        EXPECT_FALSE(k.cat->catHasSpawned);
    }
}

TEST(CatAppearance, PuttingTheBoardOnACounterSectionBringsTheCat) {
    CatKitchen k;
    // With 0 as the object to pick up, only putting the board down can call the cat.
    k.SetRecipe(true, 0, kCuttingBoard, kCounterSection);
    k.TakeInHand(*k.board);
    EXPECT_EQ(k.events->Count<DistractionAppear>(), 0) << "lifting the board is not putting it down";
    k.Tap(*k.shelf);  // a station, but not a counter section
    EXPECT_EQ(k.events->Count<DistractionAppear>(), 0);
    k.TakeInHand(*k.board);
    k.Tap(*k.sections[2], {1.0f, -0.5f, 0.0f});
    // The board has to lie on the section first, or the event count below would say nothing about
    // putting it down.
    ASSERT_EQ(k.board->inventoryParent.Get(), static_cast<IHasInventory*>(k.sections[2]));
    ASSERT_EQ(k.events->Count<DistractionAppear>(), 1);
    CounterTop* section = k.CatSection();
    ASSERT_NE(section, nullptr);
    EXPECT_NE(section, k.sections[2]) << "not onto the section that holds the board";
}

TEST(CatAppearance, TheCatLandsOnlyOnAFreeCleanSectionAndStaysAwayWhenThereIsNone) {
    // Section 1 holds the board, section 3 is contaminated: whatever the dice say, section 2.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        CatKitchen k;
        // Seeded after the kitchen is built, so building it cannot use up any of the seeded draws.
        engine::Random::SeedGlobal(seed);
        k.sections[2]->ContaminateBy(k.floor);
        k.cat->SpawnCat(true);
        EXPECT_EQ(k.CatSection(), k.sections[1]) << "seed " << seed;
    }

    // The board already takes the first section, so dirtying the other two leaves no place at all.
    CatKitchen k;
    k.sections[1]->ContaminateBy(k.floor);
    k.sections[2]->ContaminateBy(k.floor);
    k.SetRecipe(true, kChicken);
    k.TakeChickenFromFridge();
    EXPECT_EQ(k.events->Count<DistractionAppear>(), 0);
    EXPECT_EQ(k.CatSection(), nullptr);
    EXPECT_FALSE(k.cat->catActive);
    EXPECT_TRUE(k.cat->catHasSpawned) << "its one chance in this kitchen is gone";
    // A cat that finds no place must not leave hairs behind either.
    EXPECT_EQ(k.HairsShown(*k.sections[0]) + k.HairsShown(*k.sections[1]) + k.HairsShown(*k.sections[2]), 0);
}

// The wait lies between 2 and 3 s. Nothing may have come after 1.9 s, and the cat must be there
// after 1.9 + 1.2 = 3.1 s, whatever wait was drawn.
TEST(CatAppearance, RequestNewCatBringsItBackAfterTheWait) {
    CatKitchen k;
    k.cat->minimumCatWaitTime = 2.0f;
    k.cat->maximumCatWaitTime = 3.0f;
    k.cat->RequestNewCat(true);
    k.world.StepSeconds(1.9);
    EXPECT_EQ(k.events->Count<DistractionAppear>(), 0);
    k.world.StepSeconds(1.2);
    EXPECT_EQ(k.events->Count<DistractionAppear>(), 1);
    EXPECT_TRUE(k.cat->catActive);
}

}  // namespace
}  // namespace cat_test
