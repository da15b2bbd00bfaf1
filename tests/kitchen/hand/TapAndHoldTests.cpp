// Tap versus hold, the forwarded press, and the reach of the hand, through the pointer routing.
#include "tests/kitchen/hand/KitchenFixture.h"

#include "engine/async/Time.h"
#include "engine/input/Input.h"
#include "kitchen/food/CutOverTime.h"

namespace kitchen_test {
namespace {

// Counts from the start of the kitchen, so an unchanged number after a press means that the press
// was not taken as a tap.
int InteractionsOn(const Kitchen& k, const InteractableObject* on) {
    int n = 0;
    for (const auto& e : k.events->All<InteractEvent>()) n += e.on.Get() == on ? 1 : 0;
    return n;
}

// With frames of 0.01 s the 0.2 s threshold falls on a whole frame, and one frame more is 0.01 s
// past it. The chicken on the board and the knife in the hand are what makes a hold start cutting,
// so the length of the press alone decides the outcome.
TEST(TapAndHold, ReleaseAtTheThresholdIsATapJustAfterItAHoldThatHasAlreadyRun) {
    Kitchen k(0.01);
    k.TakeInHand(*k.chicken);
    k.Tap(*k.board);
    k.TakeInHand(*k.knife);
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.knife);
    ASSERT_EQ(k.chicken->inventoryParent.Get(), static_cast<IHasInventory*>(k.board));

    k.PressFrames(*k.chicken, 20);  // released after exactly 0.2 s
    EXPECT_EQ(InteractionsOn(k, k.chicken), 1);
    EXPECT_EQ(k.events->Count<StartCutting>(), 0);
    // The board under the chicken got the press too; the tap leaves it not held.
    EXPECT_FALSE(k.board->pointerClickedDown);
    EXPECT_FLOAT_EQ(k.board->timeHeldDown, 0.0f);

    // The interaction count stays at 1, so a hold is not also reported as a tap on release. The
    // cut has run for 0.21 - 0.2 = 0.01 s, and letting go ends it.
    k.PressFrames(*k.chicken, 21);  // 0.21 s: one frame past the threshold
    EXPECT_EQ(InteractionsOn(k, k.chicken), 1);
    EXPECT_EQ(k.events->Count<StartCutting>(), 1);
    EXPECT_EQ(k.events->Count<EndCutting>(), 1);
    EXPECT_NEAR(k.chicken->cutOverTime->startCutTime, 0.01f, 1e-4f);
    EXPECT_FALSE(k.chicken->pointerClickedDown);
    EXPECT_FALSE(k.board->pointerClickedDown);
}

TEST(TapAndHold, OtherButtonsAreIgnored) {
    Kitchen k;
    engine::Input::SimulatePointerDown(k.ScreenOf(k.chicken->transform()->position()), 1);
    k.world.StepFrames(1);
    engine::Input::SimulatePointerUp(k.ScreenOf(k.chicken->transform()->position()), 1);
    // Longer than a full reach there and back, so a reach started by mistake would have ended with
    // the chicken in the hand.
    k.world.StepSeconds(1.2);
    EXPECT_FALSE(k.chicken->pointerClickedDown);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    EXPECT_EQ(k.events->Count<::PickUpMoveableObject>(), 0);
}

// The later taps arrive while the hand is still under way. They are dropped, not queued: the
// lettuce stays on its counter and there is a single pick-up.
TEST(Reach, TwoTapsDuringOneReachStartOneReach) {
    Kitchen k;
    engine::Vector3 rest = k.hand->transform()->position();
    k.Tap(*k.chicken);
    EXPECT_TRUE(k.hand->isMovingHandToObject);
    k.world.StepSeconds(0.1);
    k.Tap(*k.lettuce);
    k.Tap(*k.chicken);
    k.world.StepSeconds(1.2);

    EXPECT_EQ(k.hand->ItemInHand.Get(), k.chicken);
    EXPECT_EQ(k.events->Count<::PickUpMoveableObject>(), 1);
    EXPECT_TRUE(k.counter3->Inventory()->Contains(k.lettuce));
    EXPECT_FALSE(k.hand->isMovingHandToObject);
    EXPECT_NEAR(k.hand->transform()->position().x, rest.x, 1e-4f);
    EXPECT_NEAR(k.hand->transform()->position().y, rest.y, 1e-4f);

    // Taken: in the hand, out of the counter, drawn above the kitchen, the grip in the hand.
    EXPECT_EQ(k.chicken->transform()->parent(), k.hand->transform());
    EXPECT_EQ(k.chicken->position,
              static_cast<int>(Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::HAND));
    EXPECT_EQ(k.chicken->inventoryParent.Get(), nullptr);
    EXPECT_FALSE(k.counter3->Inventory()->Contains(k.chicken));
    EXPECT_EQ(k.chicken->spriteRenderer->sortingOrder, 3);
    EXPECT_EQ(k.chicken->transform()->localPosition(), engine::Vector3(0.0f, 0.4f, 0.0f));
    EXPECT_EQ(k.hand->handSpriteRenderer->sprite.path(), "art/hand/hand_closed");
}

// The check on the way has wide bounds, anywhere between x -1 and the grip, so it does not depend
// on how the movement is eased. The second wait brings the total past half a second.
TEST(Reach, TheHandArrivesAtTheGripAfterHalfASecond) {
    Kitchen k;
    k.Tap(*k.knife);
    k.world.StepSeconds(0.25);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    engine::Vector3 halfway = k.hand->transform()->position();
    EXPECT_LT(halfway.x, -1.0f);
    EXPECT_GT(halfway.x, k.knife->GrabPosition().x);
    k.world.StepSeconds(0.3);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.knife);
    // The arm follows the hand: its first point is the wrist, seen from the resting place.
    engine::Vector3 wrist = k.hand->wristTransfrom->position() - k.armRest->position();
    // The line's object is at (1, -2) from the rest, so changing to its local space subtracts 1
    // from x and adds 2 to y.
    EXPECT_NEAR(k.arm->GetPosition(0).x, wrist.x - 1.0f, 1e-3f);
    EXPECT_NEAR(k.arm->GetPosition(0).y, wrist.y + 2.0f, 1e-3f);
}

TEST(Reach, IsAbandonedWhileTheHandAnimates) {
    Kitchen k;
    k.world.StepFrames(1);
    k.hand->AnimateHandByBool("Wash", true);
    // The tap is not remembered: after the time of a whole reach the hand is empty and not moving.
    k.Tap(*k.lettuce);
    k.world.StepSeconds(1.2);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    EXPECT_FALSE(k.hand->isMovingHandToObject);

    // The wash ends, its animation hands the hand back (DeActivateAnimator), and taps work again.
    k.hand->AnimateHandByBool("Wash", false);
    k.world.StepFrames(3);
    EXPECT_FALSE(k.hand->handAnimating);
    EXPECT_FALSE(k.hand->handAnimator->enabled());
    k.TakeInHand(*k.lettuce);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.lettuce);
}

TEST(Reach, ATriggeredAnimationCallsItsActionPartWayThroughTheClip) {
    Kitchen k;
    k.world.StepFrames(1);
    double calledAt = -1.0;
    double start = engine::Time::time();
    // The last argument is a fraction of the clip, not seconds. The two agree here because the
    // clip lasts one second. `calledAt` stays negative until the action runs, which shows that it
    // has not been called at 0.4 s.
    k.hand->AnimateHandByTrigger(
        "PickUpBread", [&] { calledAt = engine::Time::time(); }, 0.5f);
    k.world.StepSeconds(0.4);
    EXPECT_LT(calledAt, 0.0);
    k.world.StepSeconds(0.2);
    EXPECT_NEAR(calledAt - start, 0.5, 0.05);  // half of the one-second clip
    k.world.StepSeconds(0.6);
    EXPECT_FALSE(k.hand->handAnimator->enabled());
}

// Full width up to a distance of 18, half of it from 45 on, and linear between: 31.5 is halfway,
// so 1.4 - 0.5 * 0.7 = 1.05. The first and last cases show that the width is clamped outside that
// range.
TEST(Arm, WidthGoesFromShortToLong) {
    struct Case {
        float distance;
        float width;
    };
    for (const auto& c :
         std::vector<Case>{{0.0f, 1.4f}, {18.0f, 1.4f}, {31.5f, 1.05f}, {45.0f, 0.7f}, {90.0f, 0.7f}})
        EXPECT_NEAR(Hand::ArmWidth(c.distance), c.width, 1e-5f) << c.distance;
}

}  // namespace
}  // namespace kitchen_test
