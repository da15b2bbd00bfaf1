/*
 * Checks how anchors, pivots, offsets and the canvas scale turn into rectangles on the screen. The
 * tests build a few elements on the fixture's canvas, change the screen, the scaler or a
 * transform, let the layout run, and compare the corners read back with values worked out by hand.
 * Expected rectangles are in screen pixels with the origin at the bottom left, so y grows upwards.
 * Sizes and offsets given to elements are in canvas units, which equal pixels only while the
 * canvas scale is 1.
 */
#include <cmath>

#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PortraitLayout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UIBuilder.h"
#include "tests/engine_ui/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UIFixture;

namespace {

void ExpectRect(const RectF& actual, const RectF& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(UIFixture, StretchedAndPointAnchorsFollowTheScreenSize) {
    auto* panel = UIBuilder::CreateStretched("Panel", root(), {10, 20}, {30, 40});
    // Anchor and pivot are both the top right corner, so at 1000 x 500 that corner of the element
    // lies at (995, 495) and its lower left at (895, 445).
    auto* corner = Element("Corner", {1, 1}, {-5, -5}, {100, 50});
    auto* centre = Element("Centre", {0.5f, 0.5f}, {0, 10}, {200, 100});
    // Spanning anchors with no size delta give exactly half of the panel: 960 / 2 = 480 wide and
    // the full 440 high. The badge inside then checks that offsets add up through both parents: 10
    // + 4 = 14 and 20 + 4 = 24.
    auto* half = UIBuilder::Create("Left half", panel);
    half->SetAnchorMin({0, 0});
    half->SetAnchorMax({0.5f, 1});
    half->SetSizeDelta({0, 0});
    half->SetAnchoredPosition({0, 0});
    auto* badge = Element("Badge", {0, 0}, {4, 4}, {20, 20}, half);

    struct Case {
        int w, h;
        RectF panel, corner, centre, half, badge;
    };
    // The elements are built once and laid out again for each row, so the second row also shows
    // that nothing from the first screen sticks.
    for (const auto& c : std::vector<Case>{
             {1000,
              500,
              {10, 20, 960, 440},
              {895, 445, 100, 50},
              {400, 210, 200, 100},
              {10, 20, 480, 440},
              {14, 24, 20, 20}},
             {640,
              960,
              {10, 20, 600, 900},
              {535, 905, 100, 50},
              {220, 440, 200, 100},
              {10, 20, 300, 900},
              {14, 24, 20, 20}},
         }) {
        Device::SetScreen(c.w, c.h, 96.0f);
        world.StepFrames(1);
        std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        ExpectRect(ScreenRect(*panel), c.panel, "panel " + at);
        ExpectRect(ScreenRect(*corner), c.corner, "corner " + at);
        ExpectRect(ScreenRect(*centre), c.centre, "centre " + at);
        ExpectRect(ScreenRect(*half), c.half, "half " + at);
        ExpectRect(ScreenRect(*badge), c.badge, "badge " + at);
    }
    // Insets read back as offsets; a stretched element's size follows its parent, not sizeDelta alone.
    EXPECT_EQ(panel->offsetMin(), Vector2(10, 20));
    // offsetMax is measured from the upper right anchor, so an inset there is negative. sizeDelta
    // is offsetMax - offsetMin: -30 - 10 = -40 and -40 - 20 = -60.
    EXPECT_EQ(panel->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(panel->sizeDelta(), Vector2(-40, -60));
}

TEST_F(UIFixture, TheCanvasScalerMatchesWidthOrHeightOnALogScale) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    struct Case {
        Vector2 screen;
        ScreenMatchMode mode;
        float match, scale;
    };
    // At 1600 x 600 the width ratio is 2 and the height ratio 1. The log blend at 0.5 gives 2^0.5,
    // about 1.414, where a plain average would give 1.5. Expand takes the smaller ratio and Shrink
    // the larger. In the first row both ratios are 2, so the match value makes no difference.
    for (const auto& c :
         std::vector<Case>{{{1600, 1200}, ScreenMatchMode::MatchWidthOrHeight, 0.3f, 2.0f},
                           {{1600, 600}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
                           {{1600, 600}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
                           {{1600, 600}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
                           {{1600, 600}, ScreenMatchMode::Expand, 0.0f, 1.0f},
                           {{1600, 600}, ScreenMatchMode::Shrink, 0.0f, 2.0f}}) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ScaleFactorFor(c.screen), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " " << c.match;
    }

    // The canvas is the screen in canvas units: 1000 x 500 matched on height is 1200 x 600 units.
    scaler->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 1.0f;
    auto* corner = Element("Corner", {1, 1}, {0, 0}, {120, 60});
    world.StepFrames(1);
    EXPECT_NEAR(canvas->scaleFactor(), 500.0f / 600.0f, 1e-5f);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1200.0f, 1e-2f);
    // 120 x 60 units at 5/6 are 100 x 50 pixels, ending at the screen's corner (1000, 500).
    ExpectRect(ScreenRect(*corner), {900, 450, 100, 50}, "corner on the scaled canvas");
}

TEST_F(UIFixture, MovingThroughTheTransformMovesTheAnchoredPosition) {
    auto* panel = Element("Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* button = Element("Button", {1, 0}, {-10, 10}, {50, 20}, panel);
    Vector3 before = button->position();
    // A tween or a parent change moves the transform; the layout keeps that.
    button->SetLocalPosition(button->localPosition() + Vector3{0, 30, 0});
    EXPECT_EQ(button->anchoredPosition(), Vector2(-10, 40));
    panel->SetSizeDelta({600, 200});
    RectTransform::ApplyLayoutTree(*panel);
    // Still 10 in from the right edge, which moved 100 to the right.
    EXPECT_NEAR(button->position().x, before.x + 100, 1e-3f);
    EXPECT_NEAR(button->position().y, before.y + 30, 1e-3f);

    // The place on screen must hold although the anchors now refer to the canvas instead of the
    // panel.
    button->SetParent(root(), true);
    EXPECT_NEAR(button->position().x, before.x + 100, 1e-3f);
    // Moving one edge leaves the other where it was.
    Vector2 max = button->offsetMax();
    button->SetOffsetMin(button->offsetMin() - Vector2{20, 0});
    EXPECT_EQ(button->offsetMax(), max);
    EXPECT_EQ(button->rect().width, 70.0f);
}

}  // namespace

// A phone turned upright: the canvas takes the portrait reference, fitted to the width, the
// elements with a portrait arrangement take it (and give it back when the phone turns again), and
// the safe area keeps the controls' panel clear of the notch, in canvas units.
TEST_F(UIFixture, OnATallScreenTheCanvasTakesThePortraitArrangementAndTheSafeArea) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1000, 500};
    scaler->matchWidthOrHeight = 0.5f;
    scaler->portraitReferenceResolution = {500, 1000};
    auto* panel = UIBuilder::CreateStretched("Controls", root());
    panel->gameObject()->AddComponent<SafeArea>();
    auto* play = Element("Play", {0.5f, 0.5f}, {300, 0}, {200, 100}, panel);
    auto* portrait = play->gameObject()->AddComponent<PortraitLayout>();
    portrait->anchorMin = portrait->anchorMax = {0.5f, 0.0f};
    portrait->anchoredPosition = {0, 150};
    portrait->sizeDelta = {400, 100};
    struct Case {
        const char* what;
        int width, height;
        SafeAreaInsets insets;
        float scale;
        RectF controls, play;  // screen px
    };
    // Upright, the pivot is still the centre: at scale 0.5 that is (125, 75), so the 200 x 50
    // pixel box starts at (25, 50). The notch insets are in pixels, 20 below and 40 above, which
    // leaves 440 of 500 and lifts the button by 20.
    for (const Case& c : std::vector<Case>{
             {"sideways", 1000, 500, {}, 1.0f, {0, 0, 1000, 500}, {700, 200, 200, 100}},
             {"upright", 250, 500, {}, 0.5f, {0, 0, 250, 500}, {25, 50, 200, 50}},
             {"upright with a notch", 250, 500, {40, 0, 20, 0}, 0.5f, {0, 20, 250, 440}, {25, 70, 200, 50}},
             {"sideways again", 1000, 500, {0, 30, 0, 30}, 1.0f, {30, 0, 940, 500}, {700, 200, 200, 100}},
         }) {
        SCOPED_TRACE(c.what);
        Device::SetScreen(c.width, c.height, 96.0f);
        Device::SetSafeArea(c.insets);
        world.StepFrames(2);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectRect(ScreenRect(*panel), c.controls, "controls");
        ExpectRect(ScreenRect(*play), c.play, "play");
    }
}
