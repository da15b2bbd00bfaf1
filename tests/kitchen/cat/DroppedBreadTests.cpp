/*
 * Drops a slice of bread and follows it to the floor, where a button lets the hand pick it up
 * again. DropTheBread sets up each test by a real pick-up and put-down and waits until the button
 * is offered. The tests then check where the button and the slice appear, when the slice reaches
 * the hand, and that a full hand changes nothing.
 */
#include <gtest/gtest.h>

#include "tests/kitchen/cat/CatFixture.h"

namespace cat_test {
namespace {

// The slice falls when it is put down on section 2, and lies on the floor with its button offered.
void DropTheBread(CatKitchen& k) {
    // Set before the put-down, which is the moment the slice falls.
    k.bread->shouldDrop = true;
    k.TakeInHand(*k.bread);
    k.Tap(*k.sections[1], {1.0f, -0.5f, 0.0f});
    ASSERT_TRUE(k.bread->IsDropped);
    k.world.StepSeconds(2.0);  // the fall clip ends and offers the button
    ASSERT_TRUE(k.breadButton->gameObject()->activeSelf());
    ASSERT_EQ(k.breadButton->droppedBread.Get(), k.bread);
}

TEST(DroppedBreadButton, RisesIntoViewRightOfTheCamera) {
    CatKitchen k;
    // Moved before the drop, because the button takes its place from the camera: 4 + 0.7 * 2 =
    // 5.4.
    k.camera->transform()->SetPosition({4.0f, 0.0f, -10.0f});
    DropTheBread(k);
    engine::Transform* t = k.breadButton->transform();
    EXPECT_NEAR(k.breadButton->rectWidth, 2.0f, 1e-4f) << "its collider's width";
    EXPECT_NEAR(t->position().x, 4.0f + 0.7f * 2.0f, 1e-4f);
    EXPECT_NEAR(t->localPosition().y, DroppedBreadButton::kShownLocalY, 1e-4f);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f);

    // A second activation starts the rise afresh. No frame is stepped before the checks, so they
    // see its very first pose.
    k.breadButton->ActivateButtonForBread(k.bread);
    EXPECT_NEAR(t->localPosition().y, DroppedBreadButton::kStartLocalY, 1e-4f)
        << "it starts below the screen";
    EXPECT_NEAR(t->localScale().x, 0.0f, 1e-4f);
}

TEST(DroppedBread, LiesDrawnOnTheFloorInView) {
    CatKitchen k;
    k.camera->transform()->SetPosition({4.0f, 0.0f, -10.0f});
    DropTheBread(k);
    auto* sprite = k.bread->spriteRenderer.Get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isActiveAndEnabled());
    EXPECT_EQ(sprite->sprite.path(), "art/food/bread_dropped");
    const engine::RectF view = k.camera->View().worldRect, slice = sprite->bounds();
    // With both opposite corners inside the view, the whole slice is inside.
    EXPECT_TRUE(view.Contains({slice.x, slice.y}) && view.Contains({slice.xMax(), slice.yMax()}))
        << "the slice lies in view, not below the screen";
    // The view is 10 high around y 0, so its middle is -5 + 5 = 0 and the slice must end below
    // that.
    EXPECT_LT(slice.yMax(), view.y + view.height * 0.5f) << "down at the floor";
}

TEST(DroppedBreadButton, TheHandPicksTheSliceUpHalfWayThroughItsClip) {
    CatKitchen k;
    DropTheBread(k);
    k.breadButton->transform()->SetPosition({0.0f, 2.0f, -1.0f});  // where the test can tap it
    k.Tap(*k.breadButton);
    EXPECT_FALSE(k.breadButton->gameObject()->activeSelf()) << "the button hides at once";
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr) << "not before half of the clip";
    // The two steps bracket the middle of the clip: nothing in hand after about 0.4 s, the slice
    // there after about 0.6 s.
    k.world.StepSeconds(0.4);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    k.world.StepSeconds(0.2);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.bread);
    EXPECT_TRUE(k.hand->Contaminated) << "the slice came from the floor";
    const auto pickUps = k.events->All<::PickUpMoveableObject>();
    ASSERT_FALSE(pickUps.empty());
    EXPECT_EQ(pickUps.back().mo.Get(), k.bread);
}

TEST(DroppedBreadButton, DoesNothingWhileTheHandHoldsSomething) {
    CatKitchen k;
    DropTheBread(k);
    k.breadButton->transform()->SetPosition({0.0f, 2.0f, -1.0f});
    k.TakeInHand(*k.spray);
    k.Tap(*k.breadButton);
    // Well past the 0.6 s in which an empty hand gets the slice, so a late pick-up would show.
    k.world.StepSeconds(1.5);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.spray);
    EXPECT_TRUE(k.breadButton->gameObject()->activeSelf()) << "still offered";
    EXPECT_EQ(k.bread->transform()->parent(), nullptr) << "the slice stays on the floor";
}

}  // namespace
}  // namespace cat_test
