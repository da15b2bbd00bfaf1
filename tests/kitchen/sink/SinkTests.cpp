/*
 * Plays the sink through taps, holds and stepped time, then checks component state and recorded
 * events. Every case builds a fresh SinkKitchen, so its event counts start from zero. Washing
 * follows one chain: a tool goes into the sink, the fill button brings water, the brush is held on
 * the sink, and the tool ends up on the rack. The 1.2 s steps after a fill or drain let the water
 * settle, and a wash needs more than 3.0 s but no more than 5.1 s of brushing.
 */
#include <gtest/gtest.h>

#include "tests/kitchen/sink/SinkFixture.h"

namespace kitchen_test {
namespace {

// The second tap is ignored because this filling already has its detergent. Only draining clears
// that state, so the count reaches 2 after a drain and a new tap.
TEST(SinkDetergent, AddedOncePerFilling) {
    SinkKitchen k;
    k.Tap(*k.detergent);
    k.Tap(*k.detergent);
    EXPECT_EQ(k.events->Count<AddDishwashingLiquidToSink>(), 1);
    EXPECT_TRUE(k.sink->liquidSoap->activeSelf()) << "the detergent waits in the empty sink";

    k.TapButton(*k.fillButton);  // fill
    k.world.StepSeconds(1.2);
    k.TapButton(*k.fillButton);  // drain
    k.world.StepSeconds(1.2);
    EXPECT_FALSE(k.sink->dishWashingLiquidAdded);
    EXPECT_FALSE(k.sink->liquidSoap->activeSelf());
    k.TapButton(*k.fillButton);  // fill again
    // No time is stepped after the refill, so the detergent is accepted without waiting for the
    // water to settle.
    k.Tap(*k.detergent);
    EXPECT_EQ(k.events->Count<AddDishwashingLiquidToSink>(), 2);

    // One event per press of the fill button, alternating between fill and drain.
    auto water = k.events->All<WaterInSink>();
    ASSERT_EQ(water.size(), 3u);
    EXPECT_TRUE(water[0].WaterAdded);
    EXPECT_FALSE(water[1].WaterAdded);
    EXPECT_TRUE(water[2].WaterAdded);
    EXPECT_EQ(water[0].sink.Get(), k.sink);
}

// Detergent and water may come in either order, and the bubbles need both. With the detergent
// first they wait for the water to rise; with standing water they come at the tap.
TEST(SinkDetergent, BubblesAppearOnceTheWaterHasRisen) {
    SinkKitchen k;
    k.Tap(*k.detergent);
    k.TapButton(*k.fillButton);
    EXPECT_TRUE(k.sink->waterFilled);
    EXPECT_EQ(k.events->Count<BubblesAppear>(), 0) << "not at the tap";
    EXPECT_FALSE(k.bubbles[0]->IsShown());
    k.world.StepSeconds(0.7);
    EXPECT_EQ(k.events->Count<BubblesAppear>(), 0) << "the water is still rising";
    // 0.7 + 0.5 makes 1.2 s since the tap, so the rise has to end somewhere between 0.7 and 1.2 s.
    k.world.StepSeconds(0.5);
    EXPECT_EQ(k.events->Count<BubblesAppear>(), 1);
    EXPECT_TRUE(k.water->IsRisen());
    EXPECT_FALSE(k.sink->waterStream->activeSelf());
    // The event comes first and the bubbles then fade in and grow, so their final alpha and scale
    // are checked only after a further 0.8 s.
    k.world.StepSeconds(0.8);
    for (Bubble* b : k.bubbles) {
        EXPECT_TRUE(b->IsShown());
        EXPECT_FLOAT_EQ(b->GetComponent<engine::SpriteRenderer>()->color.a, 1.0f);
        EXPECT_NEAR(b->transform()->localScale().x, 0.8f, 1e-3f);
    }

    // Detergent into standing water shows them at once; a drain takes them away.
    k.TapButton(*k.fillButton);
    k.world.StepSeconds(1.2);
    EXPECT_FALSE(k.bubbles[0]->IsShown());
    EXPECT_NEAR(k.bubbles[0]->GetComponent<engine::SpriteRenderer>()->color.a, 0.0f, 1e-3f);
    EXPECT_NEAR(k.water->transform()->localPosition().y, Water::kDrainedLocalY, 1e-3f);
    k.TapButton(*k.fillButton);
    k.world.StepSeconds(1.2);
    // The count runs over the whole test: this 1 is still the event from the first filling.
    EXPECT_EQ(k.events->Count<BubblesAppear>(), 1) << "no detergent in this filling";
    k.Tap(*k.detergent);
    EXPECT_EQ(k.events->Count<BubblesAppear>(), 2);
}

// Both passes do the same work and differ only in the detergent. Without it the tool still moves
// to the rack, but keeps its contamination.
TEST(SinkWashing, ToolsReachTheRackCleanOnlyWithDetergent) {
    for (bool detergent : {false, true}) {
        SCOPED_TRACE(detergent ? "with detergent" : "without detergent");
        SinkKitchen k;
        // Both dirt flags are set so that the pass without detergent can show that each survives
        // the wash.
        k.knife->ContaminateBy(k.chicken);
        k.knife->ContactWithMeat = true;
        k.PutInSink(*k.knife);
        EXPECT_TRUE(k.sink->Inventory()->Contains(k.knife));
        EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
        if (detergent) k.Tap(*k.detergent);
        k.TapButton(*k.fillButton);
        k.world.StepSeconds(1.2);
        k.TakeInHand(*k.brush);
        k.HoldSink(5.1);

        EXPECT_TRUE(k.rack->Inventory()->Contains(k.knife));
        EXPECT_FALSE(k.sink->Inventory()->Contains(k.knife));
        EXPECT_EQ(k.knife->transform()->parent(), k.rack->transform());
        EXPECT_EQ(k.knife->Contaminated, !detergent);
        EXPECT_EQ(k.knife->ContactWithMeat, !detergent);
        auto washed = k.events->All<WashItemsInSink>();
        ASSERT_EQ(washed.size(), 1u);
        EXPECT_EQ(washed[0].withSoap, detergent);
        ASSERT_EQ(washed[0].washedObjects.size(), 1u);
        EXPECT_EQ(washed[0].washedObjects[0].Get(), k.knife);
        EXPECT_FALSE(k.sink->waterFilled) << "washing drains the sink";
        // The one put-down is the knife going into the sink.
        EXPECT_EQ(k.events->Count<PutDownObjectFromHand>(), 1) << "the rack announces no put-down";
    }
}

// The chicken is not a tool, so it stays in the board's inventory and the sink lists only the
// board. After the wash the chicken is still a child of the board, which has moved to the rack.
TEST(SinkWashing, BoardGoesInAndOutWithTheChickenOnIt) {
    SinkKitchen k;
    k.TakeInHand(*k.chicken);
    k.Tap(*k.board);
    ASSERT_TRUE(k.board->Inventory()->Contains(k.chicken));
    k.TakeInHand(*k.board, {1.7f, 0.0f, 0.0f});  // beside the chicken
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.board);
    k.Tap(*k.sink);
    EXPECT_TRUE(k.sink->Inventory()->Contains(k.board));
    EXPECT_FALSE(k.sink->Inventory()->Contains(k.chicken));
    EXPECT_TRUE(k.board->Inventory()->Contains(k.chicken));

    k.TapButton(*k.fillButton);
    k.world.StepSeconds(1.2);
    k.TakeInHand(*k.brush);
    k.HoldSink(5.1);
    EXPECT_TRUE(k.rack->Inventory()->Contains(k.board));
    EXPECT_TRUE(k.board->Inventory()->Contains(k.chicken));
    EXPECT_EQ(k.chicken->transform()->parent(), k.board->transform());
    EXPECT_EQ(k.sink->Inventory()->Objects().size(), 0u);
}

// Unlike the chicken, the knife is a tool: the sink takes it out of the board's inventory and
// parents it to itself.
TEST(SinkWashing, AToolOnTheBoardGetsItsOwnSlot) {
    SinkKitchen k;
    k.TakeInHand(*k.knife);
    k.Tap(*k.board);
    ASSERT_TRUE(k.board->Inventory()->Contains(k.knife));
    k.TakeInHand(*k.board, {1.7f, 0.0f, 0.0f});
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.board);
    k.Tap(*k.sink);
    EXPECT_TRUE(k.sink->Inventory()->Contains(k.knife));
    EXPECT_TRUE(k.sink->Inventory()->Contains(k.board));
    EXPECT_FALSE(k.board->Inventory()->Contains(k.knife));
    EXPECT_EQ(k.knife->transform()->parent(), k.sink->transform());
}

// A refusal leaves the item in the hand, so nothing is lost when the sink says no.
TEST(SinkWashing, RefusesWhatIsNotATool) {
    SinkKitchen k;
    k.TakeInHand(*k.lettuce);
    k.Tap(*k.sink);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.lettuce);
    EXPECT_TRUE(k.sink->Inventory()->Objects().empty());
}

TEST(SinkWashing, BrushingAddsUpOverHolds) {
    SinkKitchen k;
    k.PutInSink(*k.knife);
    k.TapButton(*k.fillButton);
    k.world.StepSeconds(1.2);
    k.TakeInHand(*k.brush);
    k.HoldSink(3.0);
    EXPECT_FALSE(k.rack->Inventory()->Contains(k.knife));
    // The tolerance covers holds being rounded to whole frames.
    EXPECT_NEAR(k.sink->startWashTime, 3.0f, 0.02f);
    // 3.0 + 2.1 gives 5.1 s in total, which completes the wash although neither hold would do so
    // alone.
    k.HoldSink(2.1);
    EXPECT_TRUE(k.rack->Inventory()->Contains(k.knife));
    // Two starts but one stop: the second hold ends by completing the wash, which raises
    // WashItemsInSink instead of StoppedWashing.
    EXPECT_EQ(k.events->Count<StartedWashing>(), 2);
    EXPECT_EQ(k.events->Count<StoppedWashing>(), 1);
    EXPECT_EQ(k.events->Count<WashItemsInSink>(), 1);
    EXPECT_FALSE(k.sink->IsBarShowing());
    k.world.StepSeconds(1.5);
    EXPECT_EQ(k.hand->transform()->parent(), k.armRest) << "the scrubbing hand goes back to rest";
}

TEST(SinkWashing, ProgressStartsAgainWhenTheContentsChange) {
    SinkKitchen k;
    k.PutInSink(*k.knife);
    k.TapButton(*k.fillButton);
    k.world.StepSeconds(1.2);
    k.TakeInHand(*k.brush);
    k.HoldSink(3.0);
    // After an unfinished hold the bar stays up, because the progress is kept for the next one.
    // Adding another tool hides it and sets the time back to 0.
    EXPECT_TRUE(k.sink->IsBarShowing());
    k.Tap(*k.counter2);  // the brush down, and the board into the sink
    k.PutInSink(*k.board);
    EXPECT_FALSE(k.sink->IsBarShowing());
    EXPECT_FLOAT_EQ(k.sink->startWashTime, 0.0f);
}

TEST(SinkWashing, BrushOnAnUnfilledSinkWashesNothing) {
    SinkKitchen k;
    k.PutInSink(*k.knife);
    k.TakeInHand(*k.brush);
    // 6.0 s would be more than enough with water, so only the missing filling can hold the wash
    // back.
    k.HoldSink(6.0);
    EXPECT_EQ(k.events->Count<StartedWashing>(), 0);
    // Releasing the brush raises a stop even though no start came before it, so listeners cannot
    // count on the two events coming in pairs.
    EXPECT_EQ(k.events->Count<StoppedWashing>(), 1);
    EXPECT_TRUE(k.sink->Inventory()->Contains(k.knife));
}

// The wash runs in both passes, but only soap clears the two dirt flags. The icon shows the soapy
// picture between soaping and washing.
TEST(SinkHands, WashingThroughTheButtonCleansOnlyASoapyHand) {
    for (bool soap : {false, true}) {
        SCOPED_TRACE(soap ? "with soap" : "without soap");
        SinkKitchen k;
        k.hand->ContaminateBy(k.chicken);
        k.hand->ContactWithMeat = true;
        auto* icon = k.washHandsButton->iconSpriteRenderer.Get();
        if (soap) {
            k.Tap(*k.soapBottle);
            k.world.StepSeconds(BasicSpriteButton::kShowSeconds + 0.1);  // the button pops in again
            EXPECT_TRUE(k.hand->soaped);
            EXPECT_EQ(icon->sprite.path(), k.washHandsButton->washHandWithSoapSprite.path());
        }
        k.TapButton(*k.washHandsButton);
        // At 0.6 s the hand is already washed while the tap still runs. A second later, at 1.6 s,
        // the tap is off and the soap used up.
        k.world.StepSeconds(0.6);
        auto washes = k.events->All<WashHands>();
        ASSERT_EQ(washes.size(), 1u);
        EXPECT_EQ(washes[0].withSoap, soap);
        EXPECT_TRUE(k.sink->tapAndStreamObject->activeSelf()) << "the tap runs";
        EXPECT_EQ(k.hand->Contaminated, !soap);
        EXPECT_EQ(k.hand->ContactWithMeat, !soap);
        EXPECT_EQ(icon->sprite.path(), k.washHandsButton->washHandSprite.path());
        k.world.StepSeconds(1.0);
        EXPECT_FALSE(k.hand->soaped);
        EXPECT_FALSE(k.sink->tapAndStreamObject->activeSelf());
        EXPECT_EQ(k.events->Count<AddSoapToHand>(), soap ? 1 : 0);
    }
}

// The knife blocks the soap completely: no flag and no event. The button hides within 0.2 s of
// taking the knife and is back within 0.4 s of putting it down.
TEST(SinkHands, SoapOnlyIntoAnEmptyHandAndTheButtonFollowsTheHand) {
    SinkKitchen k;
    k.TakeInHand(*k.knife);
    k.world.StepSeconds(0.2);
    EXPECT_FALSE(k.washHandsButton->gameObject()->activeSelf()) << "hidden while the hand holds something";
    k.Tap(*k.soapBottle);
    EXPECT_FALSE(k.hand->soaped);
    EXPECT_EQ(k.events->Count<AddSoapToHand>(), 0);
    k.PutOn(*k.counter1);
    k.world.StepSeconds(0.4);
    EXPECT_TRUE(k.washHandsButton->gameObject()->activeSelf());
}

TEST(SinkFood, RinseButtonShowsTheHeldFoodAndRinsesIt) {
    SinkKitchen k;
    EXPECT_FALSE(k.washFoodButton->gameObject()->activeSelf());
    k.TakeInHand(*k.lettuce);
    ASSERT_TRUE(k.washFoodButton->gameObject()->activeSelf());
    EXPECT_EQ(k.washFoodButton->iconSpriteRenderer->sprite.path(),
              k.washFoodButton->washLettuceSprite.path());
    // Gives the button time to pop in before it is tapped.
    k.world.StepSeconds(0.4);
    k.TapButton(*k.washFoodButton);
    k.world.StepSeconds(0.6);
    auto rinsed = k.events->All<RinseObject>();
    ASSERT_EQ(rinsed.size(), 1u);
    EXPECT_EQ(rinsed[0].rinsedObject.Get(), k.lettuce);
    EXPECT_TRUE(k.lettuce->IsClean);
    // Lets the rinse finish before the lettuce is put down.
    k.world.StepSeconds(1.6);
    k.PutOn(*k.counter3);
    k.world.StepSeconds(0.3);
    EXPECT_FALSE(k.washFoodButton->gameObject()->activeSelf());

    k.TakeInHand(*k.knife);
    EXPECT_FALSE(k.washFoodButton->gameObject()->activeSelf()) << "a knife is not rinsed";
}

}  // namespace
}  // namespace kitchen_test
