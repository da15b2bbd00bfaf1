// The pan on the stove, and the thermometer's check.
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "tests/kitchen/stations/StationsFixture.h"

namespace stations_test {
namespace {

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// The chicken, cut, lies in the pan on the stove (off).
struct InThePan : Kitchen {
    // The cut has to come first, because the pan refuses a whole chicken. Clearing the events last
    // lets each test count only what it causes itself.
    InThePan() {
        CutChicken();
        ChickenIntoPan();
        events->Clear();
    }
};

// Nothing is tapped here: pan and stove must refer to each other from the setup alone.
TEST(PanAndStove, ThePanStartingOnTheStoveIsInItsCare) {
    Kitchen k;
    EXPECT_TRUE(k.pan->PanIsOnStove);
    EXPECT_EQ(k.pan->stove.Get(), k.stove);
    EXPECT_EQ(k.stove->fryingPan.Get(), k.pan);
    EXPECT_FALSE(k.stove->inductionObject->activeSelf());
}

// Both refusals leave the chicken in the hand.
TEST(PanAndStove, OnlyCutChickenGoesInThePanAndOnlyAPanOnTheStove) {
    Kitchen k;
    k.TapFridge();
    k.TakeInHand(*k.chicken);
    k.Tap(*k.pan, {2.1f, 0.0f, 0.0f});  // whole chicken
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.chicken);
    // ToggleStove acts as a tap on the stove, so with food in the hand it neither places the food
    // nor switches the stove on.
    k.ToggleStove();  // food on the stove
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.chicken);
    EXPECT_FALSE(k.stove->turnedOn);
    EXPECT_TRUE(k.pan->Inventory()->Objects().empty());
    // The one object is the pan.
    EXPECT_EQ(k.stove->Inventory()->Objects().size(), 1u);
}

// Heat needs three things at once: chicken in the pan, pan on the stove, stove switched on. The
// test takes them away in turn and expects the temperature to stand still, neither rising nor
// falling.
TEST(PanAndStove, ChickenFriesOnlyInThePanOnALitStove) {
    InThePan k;
    EXPECT_EQ(k.chicken->position, static_cast<int>(Location::PAN));
    // The cast makes both sides IFryable pointers, so the same base of the chicken is compared.
    EXPECT_EQ(k.pan->fryable.Get(), static_cast<IFryable*>(k.chicken));
    EXPECT_EQ(k.chicken->rawMeat->sortingOrder, k.pan->spriteRenderer->sortingOrder + 1);

    k.world.StepSeconds(3.0);  // the stove is off
    EXPECT_FLOAT_EQ(k.chicken->temperature, 0.0f);

    k.ToggleStove();
    ASSERT_TRUE(k.stove->turnedOn);
    EXPECT_TRUE(k.stove->inductionObject->activeSelf());
    auto turns = k.events->All<TurnOnStove>();
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_TRUE(turns[0].On);
    EXPECT_EQ(turns[0].Stove.Get(), k.stove);
    k.world.StepSeconds(5.0);
    const float heated = k.chicken->temperature;
    EXPECT_GT(heated, 20.0f);
    EXPECT_TRUE(k.chicken->IsFrying);
    // IsDone is already set after five seconds, long before the thermometer's done event, which
    // goes with IsFried.
    EXPECT_TRUE(k.chicken->IsDone);

    // Lifted off the stove: no more heat, even when the stove is switched off and on meanwhile.
    k.TakePan();
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.pan);
    EXPECT_FALSE(k.pan->PanIsOnStove);
    EXPECT_EQ(k.chicken->rawMeat->sortingOrder, 3);
    const float lifted = k.chicken->temperature;
    k.world.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(k.chicken->temperature, lifted);
    // The stove's knob is reached through the held pan's tap on the stove: put it down first.
    k.Tap(*k.counter, {1.0f, -0.5f, 0.0f});
    ASSERT_EQ(k.pan->inventoryParent.Get(), static_cast<IHasInventory*>(k.counter));
    // Two toggles leave the stove lit again. Neither may reach the chicken, whose pan now stands
    // on the counter.
    k.ToggleStove();
    k.ToggleStove();
    ASSERT_TRUE(k.stove->turnedOn);
    k.world.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(k.chicken->temperature, lifted);

    // Back on the lit stove it goes on from where it stopped.
    k.TakePan();
    // With the pan in the hand the same tap puts it down instead of switching, so the stove stays
    // lit.
    k.ToggleStove();
    ASSERT_EQ(k.pan->inventoryParent.Get(), static_cast<IHasInventory*>(k.stove));
    EXPECT_TRUE(k.pan->PanIsOnStove);
    EXPECT_EQ(k.stove->fryingPan.Get(), k.pan);
    k.world.StepSeconds(1.0);
    EXPECT_GT(k.chicken->temperature, lifted);
    // Above 20 after the first 5 s means over 4 a second on average. Catching up on the 4 s
    // stepped off the stove would add more than 16, so a limit of 5 shows that the missed time is
    // not made up.
    EXPECT_LT(k.chicken->temperature, lifted + 5.0f);

    // Switched off, it pauses.
    k.ToggleStove();
    EXPECT_FALSE(k.stove->inductionObject->activeSelf());
    const float off = k.chicken->temperature;
    k.world.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(k.chicken->temperature, off);
}

TEST(Thermometer, WithNothingToMeasureItLogsAndTakesTheNextTap) {
    struct Case {
        const char* name;
        bool panOnStove;
        const char* line;
    };
    // Each case pairs a setup with the log line it must produce. For the empty stove the pan is
    // first moved to the counter.
    for (const Case& c : {Case{"empty stove", false, "Nothing on the stove"},
                          Case{"empty pan", true, "Nothing fryable on the pan"}}) {
        Kitchen k;
        if (!c.panOnStove) {
            k.TakePan();
            k.Tap(*k.counter, {1.0f, -0.5f, 0.0f});
            ASSERT_TRUE(k.stove->Inventory()->Objects().empty()) << c.name;
        }
        k.Tap(*k.thermometer);
        EXPECT_EQ(k.log.Count(c.line), 1) << c.name;
        EXPECT_FALSE(k.thermometer->needleActive) << c.name;
        // The second tap shows that a failed check does not leave the thermometer busy.
        k.Tap(*k.thermometer);
        EXPECT_EQ(k.log.Count(c.line), 2) << c.name;
        // ActivateThermometer is raised by every accepted tap, even a failed one, while
        // ThermometerEvent comes only when the needle goes in or out.
        EXPECT_EQ(k.events->Count<ActivateThermometer>(), 2) << c.name;
        EXPECT_EQ(k.events->Count<ThermometerEvent>(), 0) << c.name;
        EXPECT_EQ(k.display->text(), "21") << c.name;
    }
}

TEST(Thermometer, TheNeedleShowsTheCoreAndComesOutAfterTenSeconds) {
    InThePan k;
    k.ToggleStove();
    k.world.StepSeconds(5.0);
    k.Tap(*k.thermometer);
    EXPECT_TRUE(k.thermometer->needleActive);
    EXPECT_TRUE(k.thermometer->checkTemperature);
    EXPECT_EQ(k.thermometer->meatNeedle->transform()->parent(), k.chicken->transform());
    EXPECT_FLOAT_EQ(k.thermometer->meatNeedle->transform()->localRotation(), 150.0f);
    EXPECT_FALSE(k.thermometer->idleNeedleWire->activeSelf());
    EXPECT_TRUE(k.thermometer->wireLineRenderer->enabled());
    auto needles = k.events->All<ThermometerEvent>();
    ASSERT_EQ(needles.size(), 1u);
    EXPECT_TRUE(needles[0].beingAdded);
    EXPECT_EQ(k.events->Count<ActivateThermometer>(), 1);

    // Taps while checking are ignored.
    k.Tap(*k.thermometer);
    // Still 1: during a running check the tap is dropped before it raises anything.
    EXPECT_EQ(k.events->Count<ActivateThermometer>(), 1);

    k.world.StepSeconds(4.0);
    // The display shows the core temperature rounded to a whole number, so 41.6 would read "42".
    EXPECT_EQ(k.display->text(), std::to_string(std::lround(k.chicken->temperature)));
    EXPECT_NE(k.display->text(), "21");

    // 4.0 + 6.5 makes 10.5 s, just past the ten seconds of a check.
    k.world.StepSeconds(6.5);
    EXPECT_FALSE(k.thermometer->needleActive);
    EXPECT_EQ(k.display->text(), "21");
    EXPECT_EQ(k.thermometer->meatNeedle->transform()->parent(), k.thermometer->transform());
    EXPECT_EQ(k.thermometer->meatNeedle->transform()->localPosition(), engine::Vector3(-3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(k.thermometer->idleNeedleWire->activeSelf());
    EXPECT_FALSE(k.thermometer->wireLineRenderer->enabled());
    ASSERT_EQ(k.events->Count<ThermometerEvent>(), 2);
    EXPECT_FALSE(k.events->All<ThermometerEvent>()[1].beingAdded);
    EXPECT_EQ(k.events->Count<TemperatureCheckedAndDoneEvent>(), 0);  // not yet at 74
    // The check leaves no callback behind on the chicken, so repeated checks do not pile up.
    EXPECT_EQ(k.chicken->OnFryableRemovedFromStove.size(), 0u);
}

TEST(Thermometer, LiftingThePanDuringACheckWithdrawsTheNeedle) {
    InThePan k;
    k.ToggleStove();
    k.world.StepSeconds(5.0);
    k.Tap(*k.thermometer);
    k.world.StepSeconds(2.0);
    // Makes sure the display has left its idle "21", as the reset below would otherwise prove
    // nothing.
    ASSERT_NE(k.display->text(), "21");

    // Lifting the pan ends the check at once, with the same needle-out event as a full one.
    k.TakePan();
    EXPECT_FALSE(k.thermometer->needleActive);
    EXPECT_FALSE(k.thermometer->checkTemperature);
    EXPECT_EQ(k.display->text(), "21");
    EXPECT_EQ(k.thermometer->meatNeedle->transform()->parent(), k.thermometer->transform());
    ASSERT_EQ(k.events->Count<ThermometerEvent>(), 2);
    EXPECT_FALSE(k.events->All<ThermometerEvent>()[1].beingAdded);

    // The check that was cut short does not come back at its ten seconds.
    k.world.StepSeconds(10.0);
    EXPECT_EQ(k.events->Count<ThermometerEvent>(), 2);
    EXPECT_EQ(k.display->text(), "21");
}

TEST(Thermometer, TheDoneEventIsRaisedOnceEvenWhenCheckedAgain) {
    InThePan k;
    k.ToggleStove();
    // Heats the chicken beforehand so that it becomes fried while the needle is still in it.
    k.world.StepSeconds(15.0);
    k.Tap(*k.thermometer);
    // Waits at most 600 steps, so a chicken that never gets there fails the test instead of
    // hanging it.
    ASSERT_TRUE(k.world.StepUntil([&] { return k.chicken->IsFried; }, 60 * 10));
    // One more frame lets the thermometer react to IsFried before the event is counted.
    k.world.StepFrames(1);
    EXPECT_EQ(k.events->Count<TemperatureCheckedAndDoneEvent>(), 1);
    EXPECT_FALSE(k.chicken->Contaminated);

    // Lets the first check run out, so that the next tap starts a new one and is not ignored.
    k.world.StepSeconds(10.0);
    k.Tap(*k.thermometer);
    EXPECT_TRUE(k.thermometer->needleActive);
    k.world.StepSeconds(3.0);
    EXPECT_EQ(k.events->Count<TemperatureCheckedAndDoneEvent>(), 1);
    // In, out and in again: the second check is only 3 s old, so its needle has not come out yet.
    EXPECT_EQ(k.events->Count<ThermometerEvent>(), 3);
}

}  // namespace
}  // namespace stations_test
