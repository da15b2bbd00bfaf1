#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "menus/ScreenCapture.h"
#include "telemetry/MenuEvents.h"
#include "tests/menus_navigation/NavigationFixture.h"

namespace nav_test {
namespace {

TEST_F(NavigationTest, StartsOnTheFirstStationWithTheStripAtOneAndTheExtremesHandedToTheCamera) {
    Open();
    EXPECT_FLOAT_EQ(bar().StripValue(), 1.0f);
    EXPECT_EQ(bar().currentFocusPoint.Get(), &Station("Fridge"));
    EXPECT_EQ(kitchenCamera().leftMostPoint.x, 0.0f);
    EXPECT_EQ(kitchenCamera().rightMostPoint.x, 60.0f);
    EXPECT_TRUE(recorder->switches.empty());
    EXPECT_EQ(CameraX(), 0.0f);
}

// Wheel scrolling to either end of the strip: 0 is the station nearest the right-most point, 1 the
// one nearest x = 0.
TEST_F(NavigationTest, TheStripsEndsGoToTheEndStations) {
    Open();
    struct Case {
        float lines;
        float stripValue;
        const char* station;
        float x;
    };
    for (const Case& c : {Case{-5000.0f, 0.0f, "Plate", 60.0f}, Case{5000.0f, 1.0f, "Fridge", 0.0f}}) {
        ScrollStrip(c.lines);
        Settle();
        EXPECT_FLOAT_EQ(bar().StripValue(), c.stripValue) << c.station;
        EXPECT_EQ(bar().currentFocusPoint.Get(), &Station(c.station));
        EXPECT_FLOAT_EQ(CameraX(), c.x) << c.station;
        EXPECT_TRUE(Station(c.station).IsStationInFocus()) << c.station;
    }
    ASSERT_EQ(recorder->switches.size(), 2u);
    EXPECT_EQ(recorder->switches[0].Get(), &Station("Plate"));
    EXPECT_EQ(recorder->switches[1].Get(), &Station("Fridge"));
    EXPECT_FALSE(Station("Plate").IsStationInFocus());
}

// A station in focus stays so while the strip scrolls within its range, even when stations nearer
// the strip's start are passed over on the way to it.
TEST_F(NavigationTest, ScrollingWithinTheCurrentStationChangesNothing) {
    Open();
    ScrollStrip(-5000.0f);
    Settle();
    ASSERT_TRUE(Station("Plate").IsStationInFocus());
    const std::size_t switches = recorder->switches.size();

    ScrollStrip(50.0f);  // about 0.03 of the strip: x 58
    ASSERT_GT(bar().StripValue(), 0.0f);
    Settle();
    EXPECT_EQ(recorder->switches.size(), switches);
    EXPECT_FALSE(bar().CameraMoving());
    EXPECT_FLOAT_EQ(CameraX(), 60.0f);
    EXPECT_TRUE(Station("Plate").IsStationInFocus());
    for (const char* other : {"Fridge", "Sink", "Stove"})
        EXPECT_FALSE(Station(other).IsStationInFocus()) << other;
}

TEST_F(NavigationTest, AClickOnTheStripMovesTheCameraThereOnceAndTheStationGetsFocusOnArrival) {
    Open();
    ClickStrip(0.7f);  // x 42
    ASSERT_EQ(recorder->switches.size(), 1u);
    EXPECT_EQ(recorder->switches[0].Get(), &Station("Stove"));
    EXPECT_EQ(kitchenCamera().FocusPoint.Get(), &Station("Stove"));
    EXPECT_FLOAT_EQ(kitchenCamera().XPositionValue, 40.0f);  // the station's x, not the click's

    world.StepSeconds(0.6);
    EXPECT_GT(CameraX(), 0.0f);
    EXPECT_LT(CameraX(), 40.0f);
    EXPECT_FALSE(Station("Stove").IsStationInFocus());

    world.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(CameraX(), 40.0f);
    EXPECT_TRUE(Station("Stove").IsStationInFocus());
    EXPECT_EQ(recorder->switches.size(), 1u);
    // The strip followed the camera: two thirds of the way from the left-most station.
    EXPECT_NEAR(bar().StripValue(), 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(Get<engine::ui::Scrollbar>("Canvas/NavigationBar/NavigationScrollRect/Scrollbar").value(),
                1.0f / 3.0f, 1e-4f);
}

// A drag scrolls the strip (moving the camera through the bar); its release is no click.
TEST_F(NavigationTest, DraggingTheStripMovesTheCameraAndItsReleaseIsNoClick) {
    Open();
    engine::Input::SimulatePointerDown(StripPoint(0.5f));
    world.StepFrames(1);
    engine::Input::SimulatePointerMove(StripPoint(0.875f));  // 300 px: the value goes to 1 - 300/1600
    world.StepFrames(1);
    engine::Input::SimulatePointerUp(StripPoint(0.875f));
    world.StepFrames(1);
    Settle();
    // x 11.25 is nearest the sink; a click at 0.875 would have gone on to x 52.5, the plate.
    ASSERT_EQ(recorder->switches.size(), 1u);
    EXPECT_EQ(bar().currentFocusPoint.Get(), &Station("Sink"));
    EXPECT_FLOAT_EQ(CameraX(), 20.0f);
    EXPECT_NEAR(bar().StripValue(), 2.0f / 3.0f, 1e-4f);
    EXPECT_FALSE(Get<NavigationScrollRect>("Canvas/NavigationBar/NavigationScrollRect").dragging);
}

TEST_F(NavigationTest, AFullPlateOrTheEndOfTheGameSetsTheStripToPointFour) {
    Open();
    struct Case {
        const char* name;
        void (*raise)();
    };
    for (const Case& c : {Case{"full plate", [] { QEventManager::instance().Raise(FullPlateEvent{}); }},
                          Case{"end of game", [] { QEventManager::instance().Raise(EndGameEvent{}); }}}) {
        ScrollStrip(5000.0f);  // back at the fridge
        Settle();
        c.raise();
        EXPECT_FLOAT_EQ(bar().StripValue(), 0.4f) << c.name;
        Settle();
        // The strip's 0.4 is x 36: the stove's range.
        EXPECT_EQ(bar().currentFocusPoint.Get(), &Station("Stove")) << c.name;
        EXPECT_FLOAT_EQ(bar().StripValue(), 0.4f) << c.name;
    }
}

TEST_F(NavigationTest, ScriptedPlayMovesToTheStationNearestAnXThroughTheStrip) {
    Open();
    struct Case {
        float x;
        const char* station;
    };
    for (const Case& c :
         {Case{22.0f, "Sink"}, Case{500.0f, "Plate"}, Case{-30.0f, "Fridge"}, Case{41.0f, "Stove"}}) {
        bar().MoveToStationNearest(c.x);
        Settle();
        EXPECT_EQ(bar().currentFocusPoint.Get(), &Station(c.station)) << c.x;
        EXPECT_FLOAT_EQ(CameraX(), Station(c.station).transform()->position().x) << c.x;
        EXPECT_TRUE(Station(c.station).IsStationInFocus()) << c.x;
        EXPECT_NEAR(bar().StripValue(), 1.0f - CameraX() / 60.0f, 1e-4f) << c.x;
    }
    EXPECT_EQ(recorder->switches.size(), 4u);
}

// One station: no range to place the camera in, and the strip must still hold a real value.
TEST_F(NavigationTest, AKitchenOfOneStationKeepsTheStripFinite) {
    Open(R"("Sink/FocusPoint")");
    ClickStrip(0.8f);
    Settle();
    EXPECT_TRUE(std::isfinite(bar().StripValue()));
    EXPECT_EQ(bar().currentFocusPoint.Get(), &Station("Sink"));
}

TEST_F(NavigationTest, WithoutFocusPointsTheBarSaysSoAndStaysStill) {
    Open("");
    EXPECT_TRUE(log.Contains("NavigationBar has no focus points"));
    ClickStrip(0.5f);
    Settle();
    EXPECT_TRUE(recorder->switches.empty());
    EXPECT_EQ(CameraX(), 0.0f);
}

TEST_F(NavigationTest, TheStripImageGetsAPictureOfTheCamerasSize) {
    Open();
    auto& camera = Get<engine::Camera>("NavigationCamera");
    ASSERT_TRUE(camera.targetTexture);
    const engine::Picture& picture =
        Get<engine::ui::Image>("Canvas/NavigationBar/NavigationScrollRect/Scrollbar").sprite;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.textureWidth(), camera.pixelWidth());
    EXPECT_EQ(picture.textureHeight(), camera.pixelHeight());
    EXPECT_EQ(picture.textureWidth(), 512);
    EXPECT_EQ(picture.textureHeight(), 64);
    EXPECT_EQ(picture.pivot(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(picture.size(), engine::Vector2(512.0f, 64.0f));
    // Drawn once, when it started; the navigation bar took it as its camera.
    EXPECT_FALSE(camera.enabled());
    EXPECT_EQ(bar().navigationCamera.Get(), &camera);
}

}  // namespace
}  // namespace nav_test
