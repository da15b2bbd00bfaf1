// Bread that falls when it is first put down, and what the floor leaves on it.
#include "tests/kitchen/hand/KitchenFixture.h"

#include "engine/animation/Animator.h"

namespace kitchen_test {
namespace {

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// Plays the put-down gesture on a Kitchen and judges it by the recorded events and by what the
// slices, worktop and board then hold. AnnounceRecipe comes first in each test, because the recipe
// settles whether bread falls. Where it does, two slices go down in turn in the same Kitchen, so
// the second is judged against what the first fall left behind. Where it does not, the slice
// reaches its place, and the cutting test can go on from the board to the knife.
TEST(BreadDrop, TheFirstSlicePutDownFallsTheOtherNever) {
    for (const std::string target : {"counter", "board"}) {
        SCOPED_TRACE(target);
        // Each target gets a new Kitchen, because the fall is spent on the first put-down and the
        // second target needs a slice that has not yet fallen.
        Kitchen k;
        AnnounceRecipe(true);
        auto putDown = [&] {
            if (target == "counter")
                k.PutOn(*k.counter3);
            else
                k.Tap(*k.board);
        };

        k.TakeInHand(*k.bread1);
        // Drops the events of the pick-up. The list is not cleared again, so the later counts
        // cover both put-downs together.
        k.events->Clear();
        putDown();
        ASSERT_EQ(k.events->Count<ObjectInHandFallsToFloor>(), 1);
        EXPECT_EQ(k.events->All<ObjectInHandFallsToFloor>()[0].droppedObject.Get(), k.bread1);
        // A fall empties the hand without counting as a placement, so EmptyHand is sent but
        // PutDownObjectFromHand is not.
        EXPECT_EQ(k.events->Count<PutDownObjectFromHand>(), 0);
        EXPECT_EQ(k.events->Count<::EmptyHand>(), 1);
        EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
        EXPECT_TRUE(k.bread1->IsDropped);
        EXPECT_TRUE(k.bread1->Contaminated);
        EXPECT_EQ(k.bread1->ContaminatedBy.Get(), static_cast<IContaminable*>(k.floor));
        EXPECT_EQ(k.bread1->position, static_cast<int>(Location::FLOOR));
        EXPECT_EQ(k.bread1->inventoryParent.Get(), nullptr);
        // The placement did not happen: nothing took the bread's germs.
        EXPECT_FALSE(k.counter3->Contaminated);
        EXPECT_FALSE(k.board->Contaminated);

        // The fall plays out; at its end the slice lies free and is offered back.
        k.world.StepSeconds(0.7);
        EXPECT_EQ(k.bread1->transform()->parent(), nullptr);
        EXPECT_EQ(k.bread1->spriteRenderer->sprite.path(), "art/food/bread_dropped");
        EXPECT_FALSE(k.bread1->animator->enabled());
        EXPECT_TRUE(k.droppedBreadButton->gameObject()->activeSelf());
        EXPECT_EQ(k.droppedBreadButton->droppedBread.Get(), k.bread1);

        k.TakeInHand(*k.bread2);
        putDown();
        EXPECT_FALSE(k.bread2->IsDropped);
        EXPECT_FALSE(k.bread2->Contaminated);
        // Totals for both slices: the first gave one fall and no placement, the second no fall and
        // one placement, so each count is 1.
        EXPECT_EQ(k.events->Count<ObjectInHandFallsToFloor>(), 1);
        EXPECT_EQ(k.events->Count<PutDownObjectFromHand>(), 1);
        EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
        EXPECT_NE(k.bread2->inventoryParent.Get(), nullptr);

        // Rinsing only marks the fallen slice rinsed.
        k.bread1->Rinse();
        EXPECT_TRUE(k.bread1->IsClean);
        EXPECT_TRUE(k.bread1->Contaminated);
        EXPECT_EQ(k.bread1->ContaminatedBy.Get(), static_cast<IContaminable*>(k.floor));
    }
}

TEST(BreadDrop, ARecipeWithoutDroppingBreadPlacesIt) {
    Kitchen k;
    AnnounceRecipe(false);
    // Read before the slice is touched: the announcement alone has already set the flag.
    EXPECT_FALSE(k.bread1->shouldDrop);
    k.TakeInHand(*k.bread1);
    k.PutOn(*k.counter3);
    EXPECT_FALSE(k.bread1->IsDropped);
    EXPECT_EQ(k.bread1->inventoryParent.Get(), static_cast<IHasInventory*>(k.counter3));
    EXPECT_EQ(k.events->Count<ObjectInHandFallsToFloor>(), 0);
}

TEST(BreadCutting, BreadIsCutWithoutTouchingTheKnifeOrTheWorktop) {
    Kitchen k;
    AnnounceRecipe(false);
    k.TakeInHand(*k.bread1);
    k.Tap(*k.board);
    k.TakeInHand(*k.knife);
    k.events->Clear();
    // One unbroken hold finishes the cut, so it ends in CompletedCutting and sends no EndCutting.
    k.Hold(*k.bread1, 10.1);
    EXPECT_EQ(k.bread1->CutState, CutState::Cut);
    EXPECT_TRUE(k.bread1->IsDone);
    EXPECT_EQ(k.bread1->spriteRenderer->sprite, k.bread1->cutBreadSprite);
    EXPECT_EQ(k.events->Count<StartCutting>(), 1);
    EXPECT_EQ(k.events->Count<CompletedCutting>(), 1);
    EXPECT_EQ(k.events->Count<EndCutting>(), 0);
    EXPECT_FALSE(k.knife->ContactWithMeat);
    EXPECT_FALSE(k.knife->ContactWithVegetable);
    EXPECT_FALSE(k.counter2->ContactWithVegetable);
}

}  // namespace
}  // namespace kitchen_test
