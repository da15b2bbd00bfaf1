// One whole recipe played in the real kitchen through the real input path, as a careful but not
// perfect player: hands washed with soap before and between the foods, the chicken cut, fried past
// 74 °C and checked with the thermometer, the lettuce rinsed and cut, the bread cut, all three on
// the plate, served, and the kitchen left. Knife, board and worktop are never washed, so the checks
// about them fail; everything else passes. The results scene then lies over the kitchen.
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/food/Tomato.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/stations/Fridge.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Plate.h"
#include "kitchen/stations/ServeFoodButton.h"
#include "kitchen/stations/Stove.h"
#include "kitchen/stations/Thermometer.h"
#include "kitchen/tracker/IFSAManager.h"
#include "tests/kitchen/scene/KitchenSceneFixture.h"

namespace kitchen_scene_test {
namespace {

using namespace Game::Scripts::V2;
using test_support::KitchenDriver;

class KitchenPlay : public KitchenScene {
protected:
    // Soap from the bottle, then the tap: the hand reaches the sink, is rinsed and comes back.
    void WashHandsWithSoap() {
        kitchen.Tap("HandSoapBottle");
        ASSERT_TRUE(KitchenDriver::TheHand().soaped);
        world.StepSeconds(0.4);  // the button shows its soapy icon
        kitchen.Tap("WashHandsButton");
        world.StepSeconds(2.2);
        kitchen.WaitForHand();
    }
    // Cuts `food` lying on the board with the knife, then puts the knife back on its section.
    void CutOnBoard(const std::string& food) {
        kitchen.TakeInHand("Knife");
        ASSERT_EQ(KitchenDriver::Held(), "Knife");
        kitchen.Hold(food, 10.3);
        kitchen.Tap("CounterTop 3");
        ASSERT_EQ(KitchenDriver::Held(), "");
    }
    void OntoPlate(const std::string& food) {
        kitchen.TakeInHand(food);
        ASSERT_EQ(KitchenDriver::Held(), food);
        kitchen.Tap("Plate");
        ASSERT_EQ(KitchenDriver::Held(), "") << food << " stayed in the hand";
    }
};

TEST_F(KitchenPlay, OneWholeRecipeFromWashingHandsToTheResultsScene) {
    OpenKitchen();
    auto* tracker = IFSAManager::Instance();
    ASSERT_NE(tracker, nullptr);

    WashHandsWithSoap();
    ASSERT_TRUE(tracker->washHandsBeforeStartingToCook->Checked());

    kitchen.Tap("Fridge");
    ASSERT_TRUE(KitchenDriver::Get<Fridge>("Fridge").open);
    kitchen.TakeInHand("Chicken");
    ASSERT_EQ(KitchenDriver::Held(), "Chicken");
    kitchen.Tap("CuttingBoard");
    auto& chicken = KitchenDriver::Get<Chicken>("Chicken");
    ASSERT_EQ(chicken.inventoryParent.Get(),
              static_cast<IHasInventory*>(&KitchenDriver::Get<CuttingBoard>("CuttingBoard")));
    CutOnBoard("Chicken");
    ASSERT_EQ(chicken.CutState, CutState::Cut);

    kitchen.TakeInHand("Chicken");
    kitchen.Tap("Pan");
    auto& pan = KitchenDriver::Get<Pan>("Pan");
    ASSERT_EQ(chicken.inventoryParent.Get(), static_cast<IHasInventory*>(&pan));
    kitchen.Tap("Stove", {0.0f, -1.5f});  // the stove's front, below the pan
    ASSERT_TRUE(KitchenDriver::Get<Stove>("Stove").turnedOn);
    WashHandsWithSoap();  // while the chicken fries
    world.StepSeconds(22.5);
    EXPECT_GT(chicken.temperature, 74.0f);
    EXPECT_TRUE(chicken.IsFried);
    EXPECT_FALSE(chicken.Contaminated);
    kitchen.Tap("Thermometer");
    world.StepFrames(2);
    EXPECT_TRUE(tracker->checkDonenessWithThermometer->Checked());
    kitchen.Tap("Stove", {0.0f, -1.5f});

    kitchen.TakeInHand("Lettuce");
    kitchen.Tap("WashFoodButton");
    world.StepSeconds(2.2);
    kitchen.WaitForHand();
    auto& lettuce = KitchenDriver::Get<Lettuce>("Lettuce");
    EXPECT_TRUE(lettuce.IsClean);
    kitchen.Tap("CuttingBoard");
    ASSERT_EQ(KitchenDriver::Held(), "");
    CutOnBoard("Lettuce");
    ASSERT_EQ(lettuce.CutState, CutState::Cut);
    OntoPlate("Lettuce");

    WashHandsWithSoap();
    kitchen.TakeInHand("Bread");
    kitchen.Tap("CuttingBoard");
    CutOnBoard("Bread");
    ASSERT_EQ(KitchenDriver::Get<Bread>("Bread").CutState, CutState::Cut);
    OntoPlate("Bread");
    OntoPlate("Chicken");

    auto& serve = KitchenDriver::Get<ServeFoodButton>("ServeFoodButton");
    ASSERT_TRUE(serve.IsShown());
    world.StepSeconds(1.0);  // it slides in
    kitchen.Tap("ServeFoodButton");
    world.StepSeconds(1.0);
    kitchen.Tap("LeaveKitchenButton");
    ASSERT_TRUE(
        world.StepUntil([] { return engine::SceneManager::GetSceneByName("EndScene") != nullptr; }, 120));
    world.StepFrames(2);
    EXPECT_NE(KitchenDriver::FindAll("EndScene Canvas").size(), 0u);
    // The results show the kitchen without the hand and its arm in front of the plate.
    Hand* hand = Hand::Instance();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->handSpriteRenderer.Get()->isActiveAndEnabled());
    EXPECT_FALSE(hand->armLineRenderer.Get()->isActiveAndEnabled());
    EXPECT_FALSE(hand->cuffTransform.Get()->GetComponent<engine::SpriteRenderer>()->isActiveAndEnabled());

    struct Expected {
        const char* check;
        const IFSAManager::IfsaPtr& ifsa;
        bool correct;
    };
    for (const Expected& e : std::vector<Expected>{
             {"washHandsBeforeStartingToCook", tracker->washHandsBeforeStartingToCook, true},
             {"doNotRinseRawPoultryOrMeat", tracker->doNotRinseRawPoultryOrMeat, true},
             {"rinseVegetable", tracker->rinseVegetable, true},
             {"throwOutDroppedBread", tracker->throwOutDroppedBread, true},
             {"washHandsAfterRawMeatHandled", tracker->washHandsAfterRawMeatHandled, true},
             {"washHandsAfterUnwashedVegetable", tracker->washHandsAfterUnwashedVegetable, true},
             {"washKnifeWithDetergentAfterMeatHandled", tracker->washKnifeWithDetergentAfterMeatHandled,
              false},
             {"washKnifeWithDetergentAfterVegetableHandled",
              tracker->washKnifeWithDetergentAfterVegetableHandled, true},
             {"washCuttingBoardWithDetergentAfterVegetableHandled",
              tracker->washCuttingBoardWithDetergentAfterVegetableHandled, false},
             {"washCuttingBoardWithDetergentAfterMeatHandled",
              tracker->washCuttingBoardWithDetergentAfterMeatHandled, false},
             {"cleanWorktopAfterMeatHandled", tracker->cleanWorktopAfterMeatHandled, false},
             {"cleanWorktopAfterVegetableHandled", tracker->cleanWorktopAfterVegetableHandled, false},
             {"checkDonenessWithThermometer", tracker->checkDonenessWithThermometer, true},
             {"finishedWithinTimeLimit", tracker->finishedWithinTimeLimit, true},
         }) {
        ASSERT_NE(e.ifsa, nullptr) << e.check;
        EXPECT_TRUE(e.ifsa->Checked()) << e.check;
        EXPECT_EQ(e.ifsa->Correct, e.correct) << e.check;
    }
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
}

// A recipe of two ingredients (chicken and tomato, the level's second recipe) is complete, and can
// be served, once those two are on the plate.
TEST_F(KitchenPlay, ATwoIngredientRecipeIsServedWithTwoItemsOnThePlate) {
    OpenKitchen(1280, 720, "m=", 1);
    EXPECT_TRUE(KitchenDriver::FindAll("Bread").empty());
    auto& plate = KitchenDriver::Get<Plate>("Plate");
    EXPECT_EQ(plate.itemsInRecipe, 2);
    auto& hand = KitchenDriver::TheHand();
    for (MoveAbleObject* food : std::vector<MoveAbleObject*>{&KitchenDriver::Get<Chicken>("Chicken"),
                                                             &KitchenDriver::Get<Tomato>("Tomato")}) {
        dynamic_cast<IServeable&>(*food).IsDone = true;  // as fried / cut
        hand.PickUpMoveableObject(food);
        kitchen.Tap("Plate");
        ASSERT_EQ(KitchenDriver::Held(), "") << food->name();
    }
    EXPECT_TRUE(KitchenDriver::Get<ServeFoodButton>("ServeFoodButton").IsShown());
}

}  // namespace
}  // namespace kitchen_scene_test
