// The tracker's decisions in a small kitchen played through the input path: taps and holds on the
// objects, the hand washed as the sink washes it.
#include <gtest/gtest.h>

#include "tests/kitchen/tracker/KitchenFixture.h"

namespace Game::Scripts::V2::testing {
namespace {

class Scenario : public KitchenTest {
protected:
    void SetUp() override {
        StartSession({MakeRecipe(1)});
        OpenKitchen();
    }

    // Takes `item` to the board, cuts it for a moment with the knife, puts the knife back.
    void CutOnBoard(const std::string& item) {
        Tap(item);
        Tap("CuttingBoard");
        Tap("Knife");
        Hold(item, 0.5);
        Tap("CounterTop 3");
    }
    // Takes the board's item back to the section it came from.
    void ClearBoard(const std::string& item, const std::string& section) {
        Tap(item);
        Tap(section);
    }
    // The knife washed in the sink with detergent (what the sink's wash does to it).
    void WashKnifeWithDetergent() {
        auto* knife = Find<Knife>("Knife");
        knife->ContactWithMeat = false;
        knife->ContactWithVegetable = false;
        knife->ClearContamination();
    }
};

TEST_F(Scenario, WashWithoutSoapThenWithSoapThenChickenIsCorrectWithTwoDecisions) {
    WashHands(false);
    EXPECT_TRUE(tracker->washHandsBeforeStartingToCook->Checked());
    EXPECT_FALSE(tracker->washHandsBeforeStartingToCook->Correct);
    WashHands(true);
    Tap("Chicken");
    ASSERT_EQ(hand()->ItemInHand.Get(), Find<Chicken>("Chicken"));
    EXPECT_TRUE(tracker->washHandsBeforeStartingToCook->Correct);
    EXPECT_EQ(Announced(tracker->washHandsBeforeStartingToCook), 2);
    // Washing after the first pick-up no longer changes it.
    WashHands(false);
    EXPECT_TRUE(tracker->washHandsBeforeStartingToCook->Correct);
    EXPECT_EQ(Announced(tracker->washHandsBeforeStartingToCook), 2);
}

TEST_F(Scenario, FirstPickUpWithoutWashingFailsTheHandsCheckOnce) {
    Tap("Lettuce");
    EXPECT_TRUE(tracker->washHandsBeforeStartingToCook->Checked());
    EXPECT_FALSE(tracker->washHandsBeforeStartingToCook->Correct);
    Tap("CounterTop 1");
    Tap("Chicken");
    EXPECT_EQ(Announced(tracker->washHandsBeforeStartingToCook), 1);
}

TEST_F(Scenario, RawChickenThenLettuceIsDecidedAtTheLettucePickUp) {
    for (bool washBetween : {false, true}) {
        SCOPED_TRACE(washBetween ? "washed with soap between" : "not washed");
        OpenKitchen();  // the same recipe again
        Tap("Chicken");
        Tap("CounterTop 3");
        if (washBetween) WashHands(true);
        EXPECT_FALSE(tracker->washHandsAfterRawMeatHandled->Checked());
        Tap("Lettuce");
        EXPECT_TRUE(tracker->washHandsAfterRawMeatHandled->Checked());
        EXPECT_EQ(tracker->washHandsAfterRawMeatHandled->Correct, washBetween);
        EXPECT_EQ(Announced(tracker->washHandsAfterRawMeatHandled), 1);
    }
}

TEST_F(Scenario, UnrinsedLettuceThenChickenIsDecidedAtTheChickenPickUp) {
    Tap("Lettuce");
    Tap("CounterTop 3");
    Tap("Chicken");
    EXPECT_TRUE(tracker->washHandsAfterUnwashedVegetable->Checked());
    EXPECT_FALSE(tracker->washHandsAfterUnwashedVegetable->Correct);
    // The chicken was raw: the lettuce does not decide the meat check, nothing was picked up after.
    EXPECT_FALSE(tracker->washHandsAfterRawMeatHandled->Checked());
}

TEST_F(Scenario, KnifeFromChickenToVegetableFailsAtTheVegetablesStartCutting) {
    CutOnBoard("Chicken");
    ClearBoard("Chicken", "CounterTop 4");
    EXPECT_FALSE(tracker->washKnifeWithDetergentAfterMeatHandled->Checked());
    Tap("Lettuce");
    Tap("CuttingBoard");
    Tap("Knife");
    EXPECT_FALSE(tracker->washKnifeWithDetergentAfterMeatHandled->Checked());
    Hold("Lettuce", 0.5);
    EXPECT_TRUE(tracker->washKnifeWithDetergentAfterMeatHandled->Checked());
    EXPECT_FALSE(tracker->washKnifeWithDetergentAfterMeatHandled->Correct);
    EXPECT_EQ(Announced(tracker->washKnifeWithDetergentAfterMeatHandled), 1);
}

TEST_F(Scenario, KnifeWashedWithDetergentBetweenPassesAtTheLeaveKitchenCheck) {
    CutOnBoard("Chicken");
    ClearBoard("Chicken", "CounterTop 4");
    WashKnifeWithDetergent();
    CutOnBoard("Lettuce");
    EXPECT_FALSE(tracker->washKnifeWithDetergentAfterMeatHandled->Checked());
    EXPECT_TRUE(tracker->washKnifeWithDetergentAfterMeatHandled->Correct);

    tracker->ISFACheckOnLeaveKitchen();
    EXPECT_TRUE(tracker->washKnifeWithDetergentAfterMeatHandled->Checked());
    EXPECT_TRUE(tracker->washKnifeWithDetergentAfterMeatHandled->Correct);
    EXPECT_EQ(Announced(tracker->washKnifeWithDetergentAfterMeatHandled), 1);
    // The knife still carries the lettuce: left unwashed, that counts as wrong handling.
    EXPECT_FALSE(tracker->washKnifeWithDetergentAfterVegetableHandled->Correct);
}

TEST_F(Scenario, BoardFromChickenToVegetableFailsWhenTheVegetableGoesOnIt) {
    CutOnBoard("Chicken");
    ClearBoard("Chicken", "CounterTop 4");
    Tap("Lettuce");
    Tap("CuttingBoard");
    EXPECT_TRUE(tracker->washCuttingBoardWithDetergentAfterMeatHandled->Checked());
    EXPECT_FALSE(tracker->washCuttingBoardWithDetergentAfterMeatHandled->Correct);
    // An unrinsed lettuce on the board: the vegetable check is decided, and failed.
    EXPECT_TRUE(tracker->rinseVegetable->Checked());
    EXPECT_FALSE(tracker->rinseVegetable->Correct);
}

TEST_F(Scenario, NeverUsingTheThermometerFailsAtTheLeaveKitchenCheck) {
    CutOnBoard("Chicken");
    EXPECT_FALSE(tracker->checkDonenessWithThermometer->Checked());
    tracker->ISFACheckOnLeaveKitchen();
    EXPECT_TRUE(tracker->checkDonenessWithThermometer->Checked());
    EXPECT_FALSE(tracker->checkDonenessWithThermometer->Correct);
    EXPECT_EQ(Announced(tracker->checkDonenessWithThermometer), 1);
}

TEST_F(Scenario, ACheckThatShowsTheMeatDonePassesTheThermometerCheck) {
    QEventManager::instance().Raise(TemperatureCheckedAndDoneEvent{});  // as the thermometer raises it
    QEventManager::instance().Raise(TemperatureCheckedAndDoneEvent{});
    tracker->ISFACheckOnLeaveKitchen();
    EXPECT_TRUE(tracker->checkDonenessWithThermometer->Correct);
    EXPECT_EQ(Announced(tracker->checkDonenessWithThermometer), 1);
}

TEST_F(Scenario, CuttingOnASectionMarksItsNeighboursForTheWorktopChecks) {
    // The lettuce is cut on the board on section 2: sections 1 to 3 get vegetable contact.
    CutOnBoard("Lettuce");
    EXPECT_TRUE(Find<CounterTop>("CounterTop 1")->ContactWithVegetable);
    ClearBoard("Lettuce", "CounterTop 4");
    // Raw chicken onto that board: the section under it has vegetable contact.
    Tap("Chicken");
    Tap("CuttingBoard");
    EXPECT_TRUE(tracker->cleanWorktopAfterVegetableHandled->Checked());
    EXPECT_FALSE(tracker->cleanWorktopAfterVegetableHandled->Correct);
}

TEST_F(Scenario, LeavingTheKitchenJudgesWhatWasLeftTouchedAndClosesEveryCheck) {
    Tap("Chicken");
    Tap("CuttingBoard");  // the board now has meat contact; the hands too
    tracker->ISFACheckOnLeaveKitchen();
    EXPECT_FALSE(tracker->washCuttingBoardWithDetergentAfterMeatHandled->Correct);
    EXPECT_FALSE(tracker->washHandsAfterRawMeatHandled->Correct);
    // Untouched checks pass, never achieved ones fail; all are decided.
    EXPECT_TRUE(tracker->doNotRinseRawPoultryOrMeat->Correct);
    EXPECT_TRUE(tracker->washKnifeWithDetergentAfterMeatHandled->Correct);
    EXPECT_FALSE(tracker->rinseVegetable->Correct);
    EXPECT_FALSE(tracker->washHandsAfterUnwashedVegetable->Correct);  // never armed: its start value
    for (const auto& check : tracker->AllIfsas) EXPECT_TRUE(check->Checked());
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
