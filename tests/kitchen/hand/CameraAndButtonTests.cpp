// The kitchen camera's fit to the screen, the world-space sprite button and the screen button that
// follows a station.
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/hand/BasicSpriteButton.h"
#include "kitchen/hand/FocusPoint.h"
#include "kitchen/hand/GameCamera.h"
#include "kitchen/hand/WorldPositionButton.h"
#include "tests/kitchen/hand/KitchenFixture.h"

namespace kitchen_test {
namespace {

// Sets a screen of known size and checks what the camera, a sprite button and a screen button make
// of it. The screen belongs to the static Device, so tests change it there and step a frame before
// reading results that depend on the update. Clicks start as world points, which ScreenOf converts
// through the fixture's own camera, so they land correctly whatever the screen size. Objects live
// in the fixture's TestWorld and are reached through plain pointers.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        engine::Input::Install();
        engine::Device::SetScreen(1000, 500, 96.0f);
        camera = world.CreateWith<engine::Camera>("Main Camera");
        camera->gameObject()->SetTag("MainCamera");
        // Half the visible height, so the view is 10 units high and, at 1000 by 500, 20 units
        // wide: 50 pixels to a unit.
        camera->orthographicSize = 5.0f;
        camera->transform()->SetPosition({0, 0, -10});
    }
    // The screen facts are static and would otherwise carry over into the next test.
    ~ScreenTest() override { engine::Device::ResetFacts(); }

    // Drops the depth, since a simulated click takes only x and y.
    engine::Vector2 ScreenOf(engine::Vector3 p) const {
        auto s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }

    test_support::TestWorld world;
    engine::Camera* camera = nullptr;
};

TEST_F(ScreenTest, TheCameraFitsItsSizeAndTheArmToTheScreenShape) {
    struct Case {
        int width;
        int height;
        // Expected half height of the view in world units. For 800 by 800, 2 * 20 * 800 / 800
        // gives the 40 units of width.
        float size;
        float armY;
    };
    auto* gameCamera = camera->gameObject()->AddComponent<GameCamera>();
    auto* line = world.CreateWith<engine::LineRenderer>("Arm");
    line->SetPositionCount(3);
    // The starting y of -7 matches none of the expected values, so a case cannot pass unless the
    // camera has really moved this point.
    line->SetPosition(2, {1.0f, -7.0f, 1.0f});
    gameCamera->armLine = line;
    for (const auto& c : std::vector<Case>{
             {1024, 768, 15.0f, -9.0f},      // 4:3
             {1920, 1200, 12.7438f, -6.6f},  // 16:10
             // Beyond 16:9 and 4:3 the view keeps its 40 units of width, and the shoulder follows
             // the bottom edge: the art reaches the window's edges, a whole station stays in view.
             {2560, 1080, 8.43f, -2.0106f},    // 21:9
             {844, 390, 9.2335f, -2.8654f},    // a phone held sideways
             {800, 800, 20.0f, -14.3191f},     // square
             {390, 844, 43.2821f, -39.0873f},  // a phone held upright
         }) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Device::SetScreen(c.width, c.height, 96.0f);
        // The new shape is picked up during a frame, not by SetScreen itself.
        world.StepFrames(1);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-3f);
        EXPECT_NEAR(line->GetPosition(2).y, c.armY, 1e-3f);
        // Only y follows the screen shape; x keeps the value set before the loop.
        EXPECT_FLOAT_EQ(line->GetPosition(2).x, 1.0f);
    }
}

TEST_F(ScreenTest, AtItsStartingShapeTheCameraKeepsItsAuthoredSize) {
    engine::Device::SetScreen(1920, 1080, 96.0f);
    // Both the screen and this size are in place before GameCamera is added. The shape does not
    // change afterwards, so the two frames have no reason to refit the camera.
    camera->orthographicSize = 7.0f;
    camera->gameObject()->AddComponent<GameCamera>();
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.0f);
}

struct SpriteButton {
    BasicSpriteButton* button = nullptr;
    engine::SpriteRenderer* background = nullptr;
    engine::SpriteRenderer* icon = nullptr;
    engine::SpriteRenderer* stroke = nullptr;
};

SpriteButton MakeSpriteButton(test_support::TestWorld& world) {
    SpriteButton b;
    engine::SceneObject* o = world.CreateObject("Sink button");
    o->transform()->SetPosition({2.0f, 1.0f, 0.0f});
    // A unit box around (2, 1) reaches from 1.5 to 2.5 in x and from 0.5 to 1.5 in y, which leaves
    // the later click at (0, -3) outside it.
    o->AddComponent<engine::BoxCollider2D>()->size = {1.0f, 1.0f};
    b.background = world.CreateWith<engine::SpriteRenderer>("Background", o);
    b.icon = world.CreateWith<engine::SpriteRenderer>("Icon", o);
    b.stroke = world.CreateWith<engine::SpriteRenderer>("Stroke", o);
    {
        // The renderers are assigned while the batch is open. By the time this function returns
        // the button has listed all three, which the tap test asserts before any frame has run.
        engine::LifecycleBatch batch;
        b.button = o->AddComponent<BasicSpriteButton>();
        b.button->backgroundRenderer = b.background;
        b.button->iconSpriteRenderer = b.icon;
        b.button->strokeRenderer = b.stroke;
    }
    return b;
}

TEST_F(ScreenTest, ASpriteButtonTapCallsItsActionsOnce) {
    SpriteButton b = MakeSpriteButton(world);
    ASSERT_EQ(b.button->listSpriteRenderers.size(), 3u);
    int calls = 0;
    b.button->AddOnPointerClick([&] { ++calls; });
    // At 50 pixels to a unit this point lies 100 pixels right of the screen's centre and 50 pixels
    // from its middle height.
    engine::Input::SimulateClick(ScreenOf({2.0f, 1.0f, 0.0f}));
    world.StepFrames(1);
    EXPECT_EQ(calls, 1);
    world.StepSeconds(0.2);
    EXPECT_NEAR(b.button->transform()->localScale().x, 1.0f, 1e-4f);  // the punch settles back
    engine::Input::SimulateClick(ScreenOf({0.0f, -3.0f, 0.0f}));      // elsewhere
    world.StepFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreenTest, ASpriteButtonPopsInAndShrinksAway) {
    SpriteButton b = MakeSpriteButton(world);
    engine::Picture soap = engine::Picture::Load("art/hand/hand_open_soapy");
    // Starting inactive shows that DisplayButton switches the object on by itself.
    b.button->gameObject()->SetActive(false);

    b.button->DisplayButton(soap);
    EXPECT_TRUE(b.button->gameObject()->activeSelf());
    // No frame has run yet: the call itself sets zero scale and a transparent background, and the
    // animation then grows from there.
    EXPECT_EQ(b.button->transform()->localScale(), engine::Vector3::zero());
    EXPECT_FLOAT_EQ(b.background->color.a, 0.0f);
    EXPECT_EQ(b.icon->sprite, soap);
    world.StepSeconds(0.35);
    EXPECT_NEAR(b.button->transform()->localScale().x, 1.0f, 1e-4f);
    for (auto* sr : {b.background, b.icon, b.stroke}) EXPECT_FLOAT_EQ(sr->color.a, 1.0f);

    b.button->DisplayButton();  // no sprite: the icon stays
    EXPECT_EQ(b.icon->sprite, soap);
    world.StepSeconds(0.35);

    b.button->HideButton();
    // Two looks at one hide. After 0.05 s the object is still active while it shrinks, and after
    // 0.15 s in all it is off, so the switch-off comes at the end of the animation and not with
    // the call.
    world.StepSeconds(0.05);
    EXPECT_TRUE(b.button->gameObject()->activeSelf());
    world.StepSeconds(0.1);
    EXPECT_FALSE(b.button->gameObject()->activeSelf());

    // Shown again while a hide is still under way, it stays shown.
    b.button->DisplayButton();
    world.StepSeconds(0.05);
    b.button->HideButton();
    b.button->DisplayButton();
    // Longer than the 0.15 s in which the earlier hide had finished, so a hide left running would
    // have switched the object off by now.
    world.StepSeconds(0.4);
    EXPECT_TRUE(b.button->gameObject()->activeSelf());
    EXPECT_NEAR(b.button->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(ScreenTest, AWorldPositionButtonFollowsTheStationInFocus) {
    engine::Device::SetScreen(1600, 900, 96.0f);  // 16:9: the camera sees 17.78 x 10 units
    auto* gameCamera = camera->gameObject()->AddComponent<GameCamera>();
    auto* station = world.CreateWith<FocusPoint>("Stove focus");
    station->transform()->SetPosition({4.0f, 0.0f, 0.0f});
    gameCamera->FocusPoint = station;

    engine::SceneObject* o = world.CreateObject("Stove button");
    WorldPositionButton* button = nullptr;
    {
        engine::LifecycleBatch batch;
        o->AddComponent<engine::ui::RectTransform>();
        button = o->AddComponent<WorldPositionButton>();
    }
    world.StepFrames(1);
    // The button switches itself off at start-up, so it has to be shown explicitly.
    EXPECT_FALSE(o->activeSelf());

    button->OnButtonShow();
    EXPECT_TRUE(o->activeSelf());
    auto* rect = button->rectTrans.Get();
    ASSERT_NE(rect, nullptr);
    // No frame runs between OnButtonShow and this check, so showing the button also places it at
    // once.
    EXPECT_NEAR(rect->anchorMin().x, 0.725f, 1e-5f);  // 0.5 + 4 / 17.78
    EXPECT_NEAR(rect->anchorMax().x, 0.725f, 1e-5f);

    camera->transform()->SetPosition({2.0f, 0.0f, -10.0f});
    world.StepFrames(1);
    // With the camera 2 units to the right, the station is only 2 units from the centre: 0.5 + 2 /
    // 17.78 = 0.6125.
    EXPECT_NEAR(rect->anchorMin().x, 0.6125f, 1e-5f);
    EXPECT_NEAR(rect->anchorMax().x, 0.6125f, 1e-5f);

    button->OnHideButton();
    EXPECT_FALSE(o->activeSelf());
    // Hiding also ends the following, which is a flag of its own beside the object's active state.
    EXPECT_FALSE(button->updatePosition);
}

}  // namespace
}  // namespace kitchen_test
