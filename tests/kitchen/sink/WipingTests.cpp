/*
 * Holds the cleaning spray on a counter and checks the events, the dirt state and the timer that
 * follow. A wipe needs more than 9.0 s and is complete within 10.2 s of one unbroken hold. Unlike
 * brushing in the sink, it does not add up over several holds.
 */
#include <gtest/gtest.h>

#include "kitchen/sink/CleanOverTime.h"
#include "tests/kitchen/sink/SinkFixture.h"

namespace kitchen_test {
namespace {

TEST(Wiping, ReleasingEarlyLosesTheProgress) {
    SinkKitchen k;
    k.TakeInHand(*k.spray);
    k.HoldCounter(*k.counter1, 9.0);
    EXPECT_EQ(k.events->Count<StartCleaning>(), 1);
    EXPECT_EQ(k.events->Count<StopCleaning>(), 1);
    EXPECT_EQ(k.events->Count<CompletedCleaning>(), 0);
    EXPECT_FALSE(k.counter1->cleanOverTime->IsBarShowing());

    k.HoldCounter(*k.counter1, 9.0);
    EXPECT_EQ(k.events->Count<CompletedCleaning>(), 0) << "the second hold starts from 0";
    EXPECT_EQ(k.events->Count<StopCleaning>(), 2);
    // 9.0 and not 18.0 is left after the second release, so the timer goes back to 0 when a hold
    // begins, not when it ends.
    EXPECT_NEAR(k.counter1->cleanOverTime->startCleanTime, 9.0f, 0.02f);
    auto starts = k.events->All<StartCleaning>();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].position, Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::COUNTER_TOP_1);
}

TEST(Wiping, AFullHoldCleansTheSection) {
    SinkKitchen k;
    k.counter1->AddDirt(engine::Picture::Load("art/sink/dirt"), k.chicken);
    k.counter1->ContactWithMeat = true;
    EXPECT_TRUE(k.counter1->LooksDirty);
    EXPECT_TRUE(k.counter1->Contaminated);
    int shown = 0;
    // AddDirt switches on one of the two spots per call.
    for (const auto& spot : k.counter1->dirtPositions) shown += spot->enabled() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    k.TakeInHand(*k.spray);
    k.HoldCounter(*k.counter1, 10.2);
    auto done = k.events->All<CompletedCleaning>();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].cleanedInteractableObject.Get(), k.counter1);
    // A completed wipe raises no StopCleaning, although the press is released afterwards.
    EXPECT_EQ(k.events->Count<StopCleaning>(), 0);
    EXPECT_FALSE(k.counter1->LooksDirty);
    EXPECT_FALSE(k.counter1->Contaminated);
    EXPECT_FALSE(k.counter1->ContactWithMeat);
    EXPECT_FALSE(k.counter1->IsCleaned) << "released: the section can be wiped again";
    for (const auto& spot : k.counter1->dirtPositions) EXPECT_FALSE(spot->enabled());
    k.world.StepSeconds(1.5);
    EXPECT_EQ(k.hand->transform()->parent(), k.armRest) << "the wiping hand goes back to rest";

    k.HoldCounter(*k.counter1, 10.2);
    EXPECT_EQ(k.events->Count<CompletedCleaning>(), 2) << "a clean section can be wiped too";
}

TEST(Wiping, TheCatBlocksItsSectionOnly) {
    SinkKitchen k;
    DistractionAppear appear;
    appear.AppearOn = k.counter1;
    appear.Distraction = k.plate;
    QEventManager::instance().Raise(appear);
    k.TakeInHand(*k.spray);
    // One second is enough, since StartCleaning comes at the beginning of a hold.
    k.HoldCounter(*k.counter1, 1.0);
    EXPECT_EQ(k.events->Count<StartCleaning>(), 0);
    k.HoldCounter(*k.counter2, 1.0);
    EXPECT_EQ(k.events->Count<StartCleaning>(), 1);

    // This event names only the distraction, not the counter, so the block has to be lifted by
    // matching the object that appeared.
    DistractionDisappear gone;
    gone.Distraction = k.plate;
    QEventManager::instance().Raise(gone);
    k.HoldCounter(*k.counter1, 1.0);
    EXPECT_EQ(k.events->Count<StartCleaning>(), 2);
}

TEST(Wiping, TappingWithTheSprayPutsItDown) {
    SinkKitchen k;
    k.TakeInHand(*k.spray);
    k.PutOn(*k.counter2);
    // Only the length of the press decides between wiping a counter and leaving the spray on it.
    EXPECT_TRUE(k.counter2->Inventory()->Contains(k.spray));
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
}

}  // namespace
}  // namespace kitchen_test
