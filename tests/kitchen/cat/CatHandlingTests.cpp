/*
 * Plays the cat's visit through taps and holds, then reads the outcome from the hand, the sections
 * and the recorded events. Each test builds its own CatKitchen and calls CatOnSectionTwo, which
 * leaves the cat on sections[1] and the hand empty. From there the cat is put down elsewhere, put
 * out by its button, or pointed at by the screen-edge icon. The tests step the world themselves,
 * so an animation or a reach must be given its seconds before its result is checked.
 */
#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "tests/kitchen/cat/CatFixture.h"

namespace cat_test {
namespace {

// The component must sit on an object whose transform is a RectTransform: for another kind the
// cast gives null, and the result is dereferenced unchecked.
engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *dynamic_cast<engine::ui::RectTransform*>(c.transform());
}

// The cat on section 2 (sections 1 and 3 are taken), as a chicken pick-up brings it.
void CatOnSectionTwo(CatKitchen& k) {
    // Indices start at 0, so this dirties section 3; with the cutting board on section 1,
    // sections[1] is the one left for the cat.
    k.sections[2]->ContaminateBy(k.floor);
    // Code 1 is the chicken. The recipe has to be announced before the pick-up that is to bring
    // the cat.
    k.SetRecipe(true, 1);
    k.TakeChickenFromFridge();
    k.Tap(*k.fridge);  // the chicken back
    ASSERT_EQ(k.CatSection(), k.sections[1]);
    // The tests go on with TakeInHand, which needs an empty hand, so the chicken must really have
    // gone back.
    ASSERT_EQ(k.hand->ItemInHand.Get(), nullptr);
}

TEST(CatHandling, PickedUpItShowsTheDiscardButtonAndPutDownItIsAnOrdinaryPutDown) {
    CatKitchen k;
    CatOnSectionTwo(k);
    EXPECT_FALSE(k.discardButton->gameObject()->activeSelf());

    k.TakeInHand(*k.cat);
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.cat);
    EXPECT_TRUE(k.cat->hasBeenPickedUp);
    EXPECT_TRUE(k.hand->Contaminated) << "the cat is contaminated for good";
    EXPECT_EQ(k.CatSection(), nullptr);
    EXPECT_TRUE(k.discardButton->gameObject()->activeSelf());
    EXPECT_NEAR(k.discardButton->transform()->localScale().x, 1.0f, 1e-4f) << "grown in over 0.3 s";

    // The fridge does not take the cat.
    k.Tap(*k.fridge, {0.0f, -2.5f, 0.0f});
    // The door has to stand open here, or the next tap would not show that the fridge refuses the
    // cat.
    ASSERT_TRUE(k.fridge->open);
    k.Tap(*k.fridge);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.cat);

    k.Tap(*k.sections[0], {1.0f, -0.5f, 0.0f});
    EXPECT_EQ(k.CatSection(), k.sections[0]);
    const auto putDowns = k.events->All<PutDownObjectFromHand>();
    // back() is undefined on an empty list, so this check has to stop the test first.
    ASSERT_FALSE(putDowns.empty());
    EXPECT_EQ(putDowns.back().putDownObject.Get(), k.cat);
    k.world.StepSeconds(0.4);
    EXPECT_NEAR(k.discardButton->transform()->localScale().x, 0.0f, 1e-4f) << "shrunk away";
}

TEST(CatHandling, TheDiscardButtonPutsTheCatOutOnce) {
    CatKitchen k;
    CatOnSectionTwo(k);
    k.TakeInHand(*k.cat);
    // Longer than the 0.3 s the button takes to grow, so the taps meet it at full size.
    k.world.StepSeconds(0.4);

    k.TapScreen(RectOf(*k.discardButton));
    k.TapScreen(RectOf(*k.discardButton));  // a second tap while it plays its animation
    ASSERT_EQ(k.events->Count<DistractionDisappear>(), 1);
    EXPECT_EQ(k.events->All<DistractionDisappear>()[0].Distraction.Get(), k.cat);
    EXPECT_FALSE(k.cat->catActive);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    EXPECT_EQ(k.cat->transform()->parent(), nullptr) << "it fell out of the hand";
    EXPECT_EQ(k.cat->animator->GetCurrentStateName(), "Fall");

    // The two checks bracket the one-second wait: after about 0.8 s the button is still active,
    // after about 1.4 s it is gone.
    k.world.StepSeconds(0.8);
    EXPECT_TRUE(k.discardButton->gameObject()->activeSelf()) << "it waits a second before it goes";
    k.world.StepSeconds(0.6);
    EXPECT_FALSE(k.discardButton->gameObject()->activeSelf());

    // Gone: a tap where it fell reaches nothing.
    k.TapAt(k.cat->transform()->position());
    // Time enough for a reach, so an empty hand means that nothing was hit and not that the hand
    // is still on its way.
    k.world.StepSeconds(1.2);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
}

TEST(CatHandling, ItsSectionCannotBeWipedWhileItSitsThereAndIsCleanAfterwards) {
    CatKitchen k;
    CatOnSectionTwo(k);
    CounterTop* section = k.sections[1];
    k.TakeInHand(*k.spray);
    // The same hold completes a wipe further down, so the missing StartCleaning comes from the cat
    // and not from too short a press.
    k.Hold(*section, 10.5, {1.0f, -0.5f, 0.0f});
    EXPECT_EQ(k.events->Count<StartCleaning>(), 0);
    EXPECT_TRUE(section->LooksDirty);
    EXPECT_TRUE(section->Contaminated);

    // The spray down, the cat out, the spray again.
    k.Tap(*k.shelf);
    ASSERT_EQ(k.spray->inventoryParent.Get(), static_cast<IHasInventory*>(k.shelf));
    k.TakeInHand(*k.cat);
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.cat);
    k.TapScreen(RectOf(*k.discardButton));
    EXPECT_FALSE(k.cat->catActive);
    k.TakeInHand(*k.spray);
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.spray);
    k.Hold(*section, 10.5, {1.0f, -0.5f, 0.0f});
    EXPECT_EQ(k.events->Count<StartCleaning>(), 1);
    EXPECT_EQ(k.events->Count<CompletedCleaning>(), 1);
    EXPECT_FALSE(section->LooksDirty);
    EXPECT_FALSE(section->Contaminated);
    EXPECT_EQ(k.HairsShown(*section), 0);
}

// Here the cat arrives by the hand and not by its own visit, so the block must depend on where it
// sits and not on how it got there.
TEST(CatHandling, TheSectionItIsPutDownOnCannotBeWipedEither) {
    CatKitchen k;
    CatOnSectionTwo(k);
    k.TakeInHand(*k.cat);
    k.Tap(*k.sections[0], {1.0f, -0.5f, 0.0f});
    ASSERT_EQ(k.CatSection(), k.sections[0]);
    k.TakeInHand(*k.spray);
    k.Hold(*k.sections[0], 1.0, {1.0f, -0.5f, 0.0f});
    EXPECT_EQ(k.events->Count<StartCleaning>(), 0);
}

TEST(DisturbanceIcon, ShowsAtTheCatsEdgeAndHidesWithinTwentyUnits) {
    CatKitchen k;
    CatOnSectionTwo(k);  // the cat at x 0
    auto& rect = RectOf(*k.icon);
    struct Case {
        float cameraX;
        bool shown;
        float scaleX;     // mirrored on the left edge
        float anchoredX;  // the rectangle's right edge is 50 from its middle; the screen is 1000 wide
    };
    // The limit of 20 is inclusive: 19.9 hides the icon, 20.0 shows it. A camera right of the cat
    // puts the icon on the left edge, mirrored, at -(1000 / 2 - 50) = -450. The placement is kept
    // up even while the icon is hidden, as the 19.9 cases check.
    for (const Case c : {Case{0.0f, false, 1.0f, 0.0f}, Case{19.9f, false, -1.0f, -450.0f},
                         Case{-19.9f, false, 1.0f, 450.0f}, Case{20.0f, true, -1.0f, -450.0f},
                         Case{-25.0f, true, 1.0f, 450.0f}}) {
        k.camera->transform()->SetPosition({c.cameraX, 0.0f, -10.0f});
        k.world.StepFrames(1);
        EXPECT_EQ(k.icon->IsShowing(), c.shown) << c.cameraX;
        for (const auto& image : k.icon->images) EXPECT_EQ(image->enabled(), c.shown) << c.cameraX;
        // With the camera straight over the cat there is no side to point to, so scale and
        // position are not compared.
        if (c.cameraX != 0.0f) {
            EXPECT_EQ(rect.localScale().x, c.scaleX) << c.cameraX;
            EXPECT_NEAR(rect.anchoredPosition().x, c.anchoredX, 1e-3f) << c.cameraX;
        }
    }

    // A tap on it (no navigation bar here) brings the camera to the cat.
    k.TapScreen(rect);
    // The last case left the camera at x -25 with the icon showing, so there is a real distance to
    // travel.
    k.world.StepSeconds(1.3);
    EXPECT_NEAR(k.camera->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_FALSE(k.icon->IsShowing());

    // Put out, the cat is no longer pointed at.
    k.camera->transform()->SetPosition({30.0f, 0.0f, -10.0f});
    k.TakeInHand(*k.cat);
    // From x 30 an active cat would be pointed at, so the hidden icon below is due to the removal.
    k.cat->RemoveCat();
    k.world.StepFrames(1);
    EXPECT_FALSE(k.icon->IsShowing());
}

// Notes each request and moves nothing, so a camera that moves anyway was moved by someone else.
class RecordingNavigator : public engine::Component, public ICameraNavigator {
public:
    void MoveCameraToPosition(engine::Vector3 newPosition, bool reposSlider) override {
        moves.push_back(newPosition);
        repositioned = reposSlider;
    }
    std::vector<engine::Vector3> moves;
    bool repositioned = false;
};

TEST(DisturbanceIcon, ATapAsksTheNavigationBarWhenTheSceneHasOne) {
    CatKitchen k;
    auto* bar = k.world.CreateWith<RecordingNavigator>("NavigationBar");
    k.icon->navigationBar = bar;
    CatOnSectionTwo(k);
    k.camera->transform()->SetPosition({-30.0f, 0.0f, -10.0f});
    k.world.StepFrames(1);
    k.TapScreen(RectOf(*k.icon));
    ASSERT_EQ(bar->moves.size(), 1u);
    EXPECT_EQ(bar->moves[0].x, k.cat->transform()->position().x);
    EXPECT_TRUE(bar->repositioned);
    // As long as the icon's own camera move is given in the test above, so a move by the icon
    // would have shown by now.
    k.world.StepSeconds(1.3);
    EXPECT_EQ(k.camera->transform()->position().x, -30.0f) << "the bar moves the camera, not the icon";
}

}  // namespace
}  // namespace cat_test
