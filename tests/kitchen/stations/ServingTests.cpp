// The plate, the serve button and the trash can.
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/scene/Layers.h"
#include "tests/kitchen/stations/StationsFixture.h"

namespace stations_test {
namespace {

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// Ready to serve without the cooking (which has its own tests): done, and out of their holders
// as the player would carry them.
void MarkDone(Kitchen& k) {
    // The flags are set directly, so no cutting or frying is needed. The closing tap is a toggle:
    // call this once, with the fridge closed and the hand empty, or the chicken and lettuce stay
    // behind a closed door.
    k.chicken->IsDone = true;
    k.lettuce->IsDone = true;
    k.bread1->IsDone = true;
    k.bread2->IsDone = true;
    k.TapFridge();
}

// Needs an empty hand and food that can be tapped. It does not check that the plate accepted the
// food, because some callers expect a refusal. A failed ASSERT leaves only this helper, so the
// calling test goes on.
void ToPlate(Kitchen& k, MoveAbleObject& food) {
    k.TakeInHand(food);
    ASSERT_EQ(k.hand->ItemInHand.Get(), &food) << food.name();
    k.TapPlate();
}

TEST(Plate, OneOfEachKindCompletesTheMeal) {
    struct Case {
        const char* name;
        std::vector<std::string> foods;
        std::size_t onPlate;
        bool complete;
    };
    // In the third case both slices count as the same kind, so the second one is refused: three
    // foods are tried, two lie on the plate, two put-downs are recorded and the meal stays
    // incomplete.
    for (const Case& c : std::vector<Case>{
             {"chicken, lettuce, bread", {"Chicken", "Lettuce", "Bread"}, 3, true},
             {"chicken and lettuce", {"Chicken", "Lettuce"}, 2, false},
             {"chicken and both slices", {"Chicken", "Bread", "Bread (1)"}, 2, false},
         }) {
        // A new kitchen for each case, so food, events and the button's place do not carry over
        // from the case before.
        Kitchen k;
        MarkDone(k);
        k.events->Clear();
        for (const std::string& name : c.foods) {
            // Any name other than the first three ends up as the second slice, so a misspelt food
            // in the table would not be noticed here.
            MoveAbleObject* food = name == "Chicken"   ? static_cast<MoveAbleObject*>(k.chicken)
                                   : name == "Lettuce" ? static_cast<MoveAbleObject*>(k.lettuce)
                                   : name == "Bread"   ? static_cast<MoveAbleObject*>(k.bread1)
                                                       : static_cast<MoveAbleObject*>(k.bread2);
            ToPlate(k, *food);
        }
        EXPECT_EQ(k.plate->Inventory()->Objects().size(), c.onPlate) << c.name;
        EXPECT_EQ(k.plate->serveables.size(), c.onPlate) << c.name;
        EXPECT_EQ(k.events->Count<PutDownObjectFromHand>(), static_cast<int>(c.onPlate)) << c.name;
        EXPECT_EQ(k.serveButton->IsShown(), c.complete) << c.name;
        // IsShown answers at once, but the button still has to slide between y 150 (hidden) and y
        // -150 (shown). The wait lets that movement finish.
        k.world.StepSeconds(0.8);
        EXPECT_FLOAT_EQ(k.serveButton->rectTransform->anchoredPosition().y, c.complete ? -150.0f : 150.0f)
            << c.name;
        for (MoveAbleObject* mo : k.plate->Inventory()->Objects()) {
            EXPECT_EQ(mo->position, static_cast<int>(Location::PLATE)) << c.name;
            // Completing the meal switches off the colliders of the food on the plate, so a
            // finished meal can no longer be taken apart. On an incomplete plate the food stays
            // tappable.
            EXPECT_EQ(mo->GetComponent<engine::BoxCollider2D>()->enabled(), !c.complete) << c.name;
        }
    }
}

TEST(Plate, TheSecondSliceIsRefusedAndStaysInTheHand) {
    Kitchen k;
    MarkDone(k);
    ToPlate(k, *k.bread1);
    ASSERT_EQ(k.bread1->inventoryParent.Get(), static_cast<IHasInventory*>(k.plate));
    // Only x and y are compared, so the depth at which the slice is drawn is left open.
    EXPECT_EQ(k.bread1->transform()->position().xy(), k.plate->breadTransform->position().xy());
    ToPlate(k, *k.bread2);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.bread2);
    EXPECT_EQ(k.plate->Inventory()->Objects().size(), 1u);
    // The key drops a number in brackets at the end of the name, which makes "Bread (1)" and
    // "Bread" one kind. A suffix that is not a number, as in "Bread (x)", stays part of the key.
    EXPECT_EQ(Plate::ServeableKey("Bread (1)"), "Bread");
    EXPECT_EQ(Plate::ServeableKey("Bread (x)"), "Bread (x)");
    EXPECT_EQ(Plate::ServeableKey("Lettuce"), "Lettuce");
}

TEST(Plate, FoodThatIsNotReadyIsRefusedAndTakingFoodOffFreesItsKind) {
    Kitchen k;
    k.TapFridge();
    k.TakeInHand(*k.chicken);
    k.TapPlate();  // raw and whole
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.chicken);
    EXPECT_TRUE(k.plate->serveables.empty());

    // The flag changes while the chicken is still in the hand, and the same tap is then repeated.
    // IsDone is the only difference between the refusal above and the acceptance below.
    k.chicken->IsDone = true;
    k.TapPlate();
    ASSERT_EQ(k.plate->serveables.count("Chicken"), 1u);
    EXPECT_FLOAT_EQ(k.chicken->transform()->position().x, k.plate->meatTransform->position().x);
    // Lifting the chicken off must also remove its key. If the key stayed behind, the next tap
    // would be refused as a second chicken.
    k.TakeInHand(*k.chicken);
    EXPECT_TRUE(k.plate->serveables.empty());
    k.TapPlate();
    EXPECT_EQ(k.plate->serveables.count("Chicken"), 1u);
}

TEST(ServeFoodButton, ServingSendsThePlateOffOnce) {
    Kitchen k;
    MarkDone(k);
    for (MoveAbleObject* food : std::initializer_list<MoveAbleObject*>{k.chicken, k.lettuce, k.bread1})
        ToPlate(k, *food);
    ASSERT_TRUE(k.serveButton->IsShown());
    const float startX = k.plate->transform()->localPosition().x;

    // Both calls come without a frame between them, so the first must block the second at once and
    // not when the slide has ended.
    k.serveButton->OnClickedButton();
    k.serveButton->OnClickedButton();  // a second tap while it slides away
    EXPECT_EQ(k.events->Count<ServeMeal>(), 1);
    EXPECT_FALSE(k.serveButton->IsShown());
    // Long enough for three movements to end: the plate 200 units along x, the serve button back
    // to y 150, and the leave button to y -150, where it is shown.
    k.world.StepSeconds(2.1);
    EXPECT_NEAR(k.plate->transform()->localPosition().x, startX + 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(k.serveButton->rectTransform->anchoredPosition().y, 150.0f);
    EXPECT_FLOAT_EQ(k.leaveButton->rectTransform->anchoredPosition().y, -150.0f);
}

TEST(Plate, LeavingTheKitchenStopsTheFlightAndShowsThePlateOnTheFoodLayer) {
    Kitchen k;
    // The name has to be set before OnLeavingKitchen for the plate to end up on layer 8. It is set
    // through a static call and would outlive this kitchen, so the last line of the test sets it
    // again.
    engine::Layers::SetName(8, "Food");
    // Starts the flight directly, without the button or a complete meal.
    k.plate->GetServed();
    k.world.StepSeconds(1.0);
    k.plate->OnLeavingKitchen();
    const float stopped = k.plate->transform()->localPosition().x;
    // Together with the first second this makes 2.5 seconds, more than the 2.1 in which the
    // serving test sees the flight finished. An unstopped plate would therefore have moved on from
    // the stored x.
    k.world.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(k.plate->transform()->localPosition().x, stopped);
    EXPECT_EQ(k.plate->gameObject()->layer(), 8);
    EXPECT_EQ(k.plate->meatTransform->gameObject()->layer(), 8);
    engine::Layers::SetName(8, "");
}

TEST(TrashCan, TakesOnlyBreadFromTheFloor) {
    Kitchen k;
    k.TakeInHand(*k.bread1);
    k.Tap(*k.trashCan);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.bread1);  // clean bread is not thrown away
    EXPECT_FALSE(k.trashBreadButton->gameObject()->activeSelf());
    // Frees the hand and returns the slice to the basket, so that the next part starts with a
    // fresh pick-up.
    k.Tap(*k.breadCounter, {0.0f, -0.6f, 0.0f});

    // A slice that has fallen, picked up again: the hint shows over the can. (The pile is put
    // high, as in the kitchen, where a thrown-out slice sticks out of the can.)
    k.trashCan->trashpileTransform->SetLocalPosition({0.0f, 1.2f, 0.0f});
    // Set by hand while the slice lies in the basket. The hint reacts to the next pick-up, not to
    // this assignment.
    k.bread1->IsDropped = true;
    k.TakeInHand(*k.bread1);
    EXPECT_TRUE(k.trashBreadButton->gameObject()->activeSelf());
    k.Tap(*k.trashCan);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    EXPECT_EQ(k.bread1->inventoryParent.Get(), static_cast<IHasInventory*>(k.trashCan));
    EXPECT_EQ(k.bread1->position, static_cast<int>(Location::TRASH_BIN));
    EXPECT_EQ(k.bread1->transform()->position().xy(), k.trashCan->trashpileTransform->position().xy());
    auto thrown = k.events->All<ObjectThrownOut>();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0].ThrownOutObject.Get(), k.bread1);
    k.world.StepSeconds(0.2);
    EXPECT_FALSE(k.trashBreadButton->gameObject()->activeSelf());

    // Thrown out is final: the slice cannot be taken out of the can again and served, wherever
    // on it the player taps (it sticks out of the can).
    const engine::Vector2 half = k.bread1->boxCollider2D->size * 0.45f;
    for (float fx : {-1.0f, 0.0f, 1.0f})
        for (float fy : {-1.0f, 0.0f, 1.0f}) {
            k.TakeInHand(*k.bread1, {half.x * fx, half.y * fy, 0.0f});
            // ASSERT ends the test at the first slice that comes out, since the remaining taps
            // would start from a hand that is no longer empty.
            ASSERT_EQ(k.hand->ItemInHand.Get(), nullptr) << "tapped at " << fx << ", " << fy;
        }
    EXPECT_EQ(k.bread1->inventoryParent.Get(), static_cast<IHasInventory*>(k.trashCan));
}

}  // namespace
}  // namespace stations_test

namespace stations_test {
namespace {

// Cuts `food` (lying on the board) with the knife, which then goes back on the counter.
void CutOnBoard(Kitchen& k, MoveAbleObject& food) {
    // Start with an empty hand and with food that can be reached; for the lettuce that means an
    // open fridge. The hold of 1.1 seconds passes the cutting time of 1 second set in the fixture.
    // The knife must be put down again, because the next pick-up needs the hand. The cut itself is
    // not checked here: it shows when the plate accepts the food.
    k.TakeInHand(food);
    k.Tap(*k.board);
    ASSERT_EQ(food.inventoryParent.Get(), static_cast<IHasInventory*>(k.board)) << food.name();
    k.TakeInHand(*k.knife);
    k.Hold(food, 1.1);
    k.Tap(*k.counter, {1.0f, -0.5f, 0.0f});
    ASSERT_EQ(k.hand->ItemInHand.Get(), nullptr) << food.name();
}

// Nothing is marked done by hand here, so the plate accepts the food only if cutting and frying
// set that state themselves.
TEST(Serving, FromTheFridgeToAServedPlate) {
    Kitchen k;
    // This also leaves the fridge open, which is why the lettuce can be taken later without
    // another tap on the door.
    k.CutChicken();
    k.ChickenIntoPan();
    k.ToggleStove();
    k.world.StepSeconds(15.0);
    k.Tap(*k.thermometer);
    // Waits for the state and not for a fixed time. The limit is 600 frames, ten seconds at 60
    // frames per second, so a check that never completes fails here instead of hanging.
    ASSERT_TRUE(k.world.StepUntil([&] { return k.chicken->IsFried; }, 60 * 10));
    k.world.StepFrames(1);
    ToPlate(k, *k.chicken);
    EXPECT_EQ(k.display->text(), "21");  // lifting the chicken ended the check

    CutOnBoard(k, *k.lettuce);
    ToPlate(k, *k.lettuce);
    // Chicken and lettuce are two of the three kinds, so the button must wait for the bread.
    EXPECT_FALSE(k.serveButton->IsShown());
    CutOnBoard(k, *k.bread1);
    ToPlate(k, *k.bread1);
    ASSERT_EQ(k.plate->serveables.size(), 3u);
    ASSERT_TRUE(k.serveButton->IsShown());
    k.serveButton->OnClickedButton();

    EXPECT_EQ(k.events->Count<TemperatureCheckedAndDoneEvent>(), 1);
    EXPECT_EQ(k.events->Count<ServeMeal>(), 1);
}

}  // namespace
}  // namespace stations_test
