// Cutting holds on the board with the knife: progress over holds, the events, contact marking.
#include "tests/kitchen/hand/KitchenFixture.h"

#include "kitchen/food/CutOverTime.h"
#include "kitchen/sink/VisualTimer.h"

namespace kitchen_test {
namespace {

// Puts `food` on the board, washes the hand with soap (so that it passes nothing on) and takes
// the knife.
void PrepareCut(Kitchen& k, MoveAbleObject& food) {
    k.TakeInHand(food);
    k.Tap(*k.board);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would
    // carry on with a half-prepared kitchen.
    ASSERT_EQ(food.inventoryParent.Get(), static_cast<IHasInventory*>(k.board));
    // WashHand cleans only a soaped hand, so AddSoap has to come first. The wash must also lie
    // between food and knife: a hand still carrying the chicken's germs would pass them on at the
    // pick-up, and the assert on the knife would fail.
    k.hand->AddSoap();
    k.hand->WashHand();
    k.hand->RemoveSoap();
    k.TakeInHand(*k.knife);
    ASSERT_FALSE(k.knife->Contaminated);
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.knife);
    // Comes last, so that the tests count only events from the cutting itself.
    k.events->Clear();
}

TEST(Cutting, ProgressAddsUpOverHolds) {
    Kitchen k;
    PrepareCut(k, *k.chicken);
    CutOverTime* progress = k.chicken->cutOverTime.Get();
    ASSERT_FLOAT_EQ(progress->cuttingTime, 10.0f);

    k.Hold(*k.chicken, 6.0);
    EXPECT_EQ(k.chicken->CutState, CutState::SemiCut);
    // Despite its name, this field holds the cutting time gathered so far, here the 6 seconds of
    // the first hold.
    EXPECT_NEAR(progress->startCutTime, 6.0f, 0.02f);
    EXPECT_TRUE(progress->IsBarShowing());
    EXPECT_TRUE(progress->timer->gameObject()->activeSelf());
    EXPECT_EQ(k.events->Count<StartCutting>(), 1);
    EXPECT_EQ(k.events->Count<EndCutting>(), 1);
    EXPECT_EQ(k.events->Count<CompletedCutting>(), 0);

    // 4.1 s alone would not do, but 6.0 + 4.1 = 10.1 s passes the cutting time of 10.
    k.Hold(*k.chicken, 4.1);
    EXPECT_EQ(k.chicken->CutState, CutState::Cut);
    EXPECT_EQ(k.events->Count<StartCutting>(), 2);
    // Still 1 from the first hold. A hold that finishes the cut sends CompletedCutting in place of
    // EndCutting, so two starts match one end and one completion.
    EXPECT_EQ(k.events->Count<EndCutting>(), 1);
    EXPECT_EQ(k.events->Count<CompletedCutting>(), 1);
    EXPECT_FALSE(progress->IsBarShowing());
    for (const auto& e : k.events->All<StartCutting>()) {
        EXPECT_EQ(e.CutAbleObject.Get(), k.chicken);
        EXPECT_EQ(e.knife.Get(), k.knife);
    }
    EXPECT_EQ(k.events->All<CompletedCutting>()[0].CutAbleObject.Get(), k.chicken);

    // The cut pieces show instead of the whole bird; cut, it is not yet servable.
    EXPECT_TRUE(k.chicken->cutRawChicken->activeSelf());
    EXPECT_FALSE(k.chicken->spriteRenderer->enabled());
    EXPECT_FALSE(k.chicken->IsDone);
    EXPECT_EQ(k.chicken->boxCollider2D->size, k.chicken->cutSprite.size());
    // The knife took the chicken's germs and its meat contact.
    EXPECT_TRUE(k.knife->Contaminated);
    EXPECT_EQ(k.knife->ContaminatedBy.Get(), static_cast<IContaminable*>(k.chicken));
    EXPECT_TRUE(k.knife->ContactWithMeat);
    // The chopping has ended and handed the hand back to its resting place.
    k.world.StepFrames(3);
    EXPECT_FALSE(k.hand->handAnimating);
    EXPECT_EQ(k.hand->transform()->parent(), k.armRest);
}

TEST(Cutting, AHoldWithoutTheKnifeIsNoCuttingHold) {
    Kitchen k;
    k.TakeInHand(*k.chicken);
    k.Tap(*k.board);
    // The food is on the board, so only the missing knife prevents the cut. The second half turns
    // this round, with the knife in hand and the food elsewhere.
    k.Hold(*k.chicken, 1.0);  // empty hand
    EXPECT_EQ(k.chicken->CutState, CutState::Whole);
    EXPECT_EQ(k.events->Count<StartCutting>(), 0);
    EXPECT_EQ(k.events->Count<EndCutting>(), 0);

    k.TakeInHand(*k.lettuce);
    k.PutOn(*k.counter1);
    k.TakeInHand(*k.knife);
    k.Hold(*k.lettuce, 1.0);  // not on the board
    EXPECT_EQ(k.lettuce->CutState, CutState::Whole);
    EXPECT_EQ(k.events->Count<StartCutting>(), 0);
    EXPECT_EQ(k.events->Count<EndCutting>(), 0);
}

TEST(Cutting, ARinsedLettuceIsCutWithoutStartingOrMarking) {
    Kitchen k;
    k.lettuce->Rinse();
    EXPECT_TRUE(k.lettuce->IsClean);
    EXPECT_FALSE(k.lettuce->Contaminated);
    // Rinsing clears the flag but leaves the source pointing at the lettuce itself, so a source
    // that is not null does not prove contamination.
    EXPECT_EQ(k.lettuce->ContaminatedBy.Get(), static_cast<IContaminable*>(k.lettuce));
    PrepareCut(k, *k.lettuce);

    k.Hold(*k.lettuce, 1.0);
    // For a rinsed lettuce the start event is left out, yet breaking off the hold still sends
    // EndCutting. Listeners cannot count on the two coming in pairs.
    EXPECT_EQ(k.events->Count<StartCutting>(), 0);
    EXPECT_EQ(k.events->Count<EndCutting>(), 1);
    EXPECT_EQ(k.lettuce->CutState, CutState::Whole);
    EXPECT_FALSE(k.knife->ContactWithVegetable);
    for (CounterTop* c : {k.counter1, k.counter2, k.counter3})
        EXPECT_FALSE(c->ContactWithVegetable) << c->name();

    // The time of the first hold was kept although no start was sent: 1.0 + 9.1 = 10.1 s in all.
    k.Hold(*k.lettuce, 9.1);
    EXPECT_EQ(k.lettuce->CutState, CutState::Cut);
    EXPECT_TRUE(k.lettuce->IsDone);
    EXPECT_EQ(k.lettuce->spriteRenderer->sprite, k.lettuce->cutSprite);
    EXPECT_EQ(k.events->Count<StartCutting>(), 0);
    EXPECT_EQ(k.events->Count<EndCutting>(), 1);
    EXPECT_EQ(k.events->Count<CompletedCutting>(), 1);
}

TEST(Cutting, WholeFoodMarksTheSectionUnderTheBoardAndItsNeighbours) {
    struct Case {
        bool meat;
        std::string boardOn;
        // One entry for each section, from counter1 to counter3. With the board on Counter1, its
        // neighbour counter2 is marked too, while counter3 is two places away and stays false.
        std::array<bool, 3> marked;
    };
    for (const auto& c : std::vector<Case>{
             {true, "Counter2", {true, true, true}},
             {true, "Counter1", {true, true, false}},
             {false, "Counter2", {true, true, true}},
             {false, "Counter1", {true, true, false}},
         }) {
        SCOPED_TRACE((c.meat ? "chicken on " : "lettuce on ") + c.boardOn);
        Kitchen k(1.0 / 60.0, c.boardOn);
        // Casting one branch to the base type gives both branches a common type, so the reference
        // binds to the food itself and not to a copy.
        MoveAbleObject& food = c.meat ? static_cast<MoveAbleObject&>(*k.chicken) : *k.lettuce;
        PrepareCut(k, food);
        // Half a second is enough, because marking does not wait for the cut to be completed.
        k.Hold(food, 0.5);
        std::array<CounterTop*, 3> counters{k.counter1, k.counter2, k.counter3};
        for (std::size_t i = 0; i < counters.size(); ++i) {
            // Contact is checked by kind. For chicken on Counter1, counter3 expects true && false,
            // so no meat, and the vegetable flag is expected false on all three.
            EXPECT_EQ(counters[i]->ContactWithMeat, c.meat && c.marked[i]) << counters[i]->name();
            EXPECT_EQ(counters[i]->ContactWithVegetable, !c.meat && c.marked[i]) << counters[i]->name();
        }
        EXPECT_EQ(k.knife->ContactWithMeat, c.meat);
        EXPECT_EQ(k.knife->ContactWithVegetable, !c.meat);
        // Only chicken passes its germs to the knife.
        EXPECT_EQ(k.knife->Contaminated, c.meat);
    }
}

TEST(Cutting, ACutChickenIsHeldByItsCutGripAndDrawnAsOne) {
    Kitchen k;
    PrepareCut(k, *k.chicken);
    k.Hold(*k.chicken, 10.1);
    ASSERT_EQ(k.chicken->CutState, CutState::Cut);
    // The hand has to be free before it can take the chicken.
    k.PutOn(*k.counter1);  // the knife
    k.TakeInHand(*k.chicken);
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.chicken);
    engine::Transform* t = k.chicken->transform();
    EXPECT_FLOAT_EQ(t->localRotation(), 10.0f);
    EXPECT_EQ(t->localPosition(), engine::Vector3(-0.3f, 0.2f, 0.0f));
    EXPECT_EQ(t->localScale(), engine::Vector3::one());  // the scale of the normal grip
    EXPECT_EQ(k.chicken->rawMeat->sortingOrder, 3);
    EXPECT_EQ(k.chicken->dots->sortingOrder, 3);
    EXPECT_EQ(k.chicken->stripes->sortingOrder, 3);

    // Put down, the meat is drawn at the order and the dots and stripes just above it.
    k.PutOn(*k.counter3);
    EXPECT_EQ(k.chicken->rawMeat->sortingOrder, 0);
    EXPECT_EQ(k.chicken->dots->sortingOrder, 1);
    EXPECT_EQ(k.chicken->stripes->sortingOrder, 1);
}

}  // namespace
}  // namespace kitchen_test
