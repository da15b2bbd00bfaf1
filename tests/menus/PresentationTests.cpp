// Fades, zooms, the splash screen's sequence, the cycling sprite, the turning background and its rays.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "menus/RectTranZoom.h"
#include "menus/RotatingBackground.h"
#include "menus/Splash.h"
#include "menus/SplashScreen.h"
#include "menus/SunburstRays.h"
#include "menus/UIFade.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::LogSeverity;

// Gives each test its own world and log. Members are built in order of declaration and destroyed
// in reverse, so the recorder starts after the world exists and is gone before the world is torn
// down.
class PresentationTest : public ::testing::Test {
protected:
    // A 50 Hz step: 0.02 s frames add up to whole seconds without rounding drift.
    PresentationTest() : world(0.02) { engine::Picture::ResetForTests(); }

    engine::SceneObject* UIObject(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::ui::UIBuilder::Create(name, parent)->gameObject();
    }

    test_support::TestWorld world;
    test_support::LogRecorder log;
};

// Compares channel by channel with a small tolerance, because the blended colours come from float
// arithmetic over many frames.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// The fade is not a plain blend between two colours: the target is present in full from the
// beginning and the start colour shrinks on top of it. With 0.75 of the time left, red is 0.1 +
// 0.8 × 0.75 = 0.7, where a plain blend would give 0.625. Alpha is 0 + 1 × 0.75 = 0.75.
TEST_F(PresentationTest, AFadeAddsTheShrinkingStartColourToItsTargetAndEndsOnTheTarget) {
    auto* object = UIObject("Splash");
    auto* image = object->AddComponent<engine::ui::Image>();
    image->color = Color(0.8f, 0.6f, 0.4f, 1.0f);
    auto* fade = object->AddComponent<UIFade>();
    fade->FadeDuration = 2.0f;
    fade->ColorToFadeTo = Color(0.1f, 0.1f, 0.1f, 0.0f);
    int started = 0, ended = 0;
    fade->OnFadeStart.AddListener([&] { ++started; });
    fade->OnFadeEnd.AddListener([&] { ++ended; });
    world.StepFrames(1);
    EXPECT_EQ(started, 0);  // not at start unless asked

    fade->StartFade();
    EXPECT_EQ(started, 1);
    world.StepSeconds(0.5);  // 1.5 s of 2 left: target + start × 0.75
    ExpectColor(image->color, Color(0.1f + 0.6f, 0.1f + 0.45f, 0.1f + 0.3f, 0.75f));
    // Together with the half second above this makes 2.02 s, one 0.02 s frame more than the fade's
    // duration.
    world.StepSeconds(1.52);  // frame times summed in float may leave a hair of the last frame
    ExpectColor(image->color, fade->ColorToFadeTo);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(fade->isFading());
    // A further second checks that a finished fade stays finished and does not raise its end event
    // again.
    world.StepSeconds(1.0);
    EXPECT_EQ(ended, 1);
}

// The amount is added to the scale, not multiplied with it: from (1, 2) an amount of 0.2 ends at
// (1.2, 2.2), where a factor of 1.2 would give 2.4 for y. The unequal start scale is what makes
// the two distinguishable.
TEST_F(PresentationTest, AZoomGrowsTheScaleByTheZoomAmount) {
    auto* object = UIObject("Logo");
    object->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
    auto* zoom = object->AddComponent<RectTranZoom>();
    zoom->StartZoomAtStart = true;
    zoom->ZoomDuration = 1.0f;
    zoom->ZoomAmount = 0.2f;
    int ended = 0;
    zoom->OnZoomEnd.AddListener([&] { ++ended; });
    world.StepFrames(1);  // starts
    world.StepSeconds(0.5);
    // Halfway, y is 2 + 0.2 × 0.5 = 2.1. One frame changes it by 0.2 × 0.02 = 0.004, so the
    // tolerance of 0.01 allows for about two frames of offset.
    EXPECT_NEAR(object->transform()->localScale().y, 2.1f, 0.01f);
    world.StepSeconds(0.6);
    EXPECT_NEAR(object->transform()->localScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(object->transform()->localScale().y, 2.2f, 1e-4f);
    EXPECT_EQ(ended, 1);
}

// The two fades are of one type on one object, so the checks on _fadeIn and _fadeOut make sure
// they are not swapped. SplashScreen is added last because it looks up its fades and the parent's
// image as it is added: the references are checked before any frame has run.
TEST_F(PresentationTest, TheSplashScreenFadesInWaitsAndFadesOutThenHidesItsPictures) {
    auto* backdrop = UIObject("Backdrop");
    auto* background = backdrop->AddComponent<engine::ui::Image>();
    auto* object = UIObject("Splash", backdrop->transform());
    auto* picture = object->AddComponent<engine::ui::Image>();
    // Both pictures start disabled, so finding them enabled after the first frame shows that the
    // fade-in's start switched them on.
    background->SetEnabled(false);
    picture->SetEnabled(false);
    auto* in = object->AddComponent<UIFade>();
    in->FadeName = "Fade In";
    in->FadeDuration = 1.0f;
    in->StartFadeAtStart = true;
    in->ColorToFadeTo = Color::white();
    auto* out = object->AddComponent<UIFade>();
    out->FadeName = "Fade Out";
    out->FadeDuration = 1.0f;
    object->AddComponent<RectTranZoom>();
    auto* splash = object->AddComponent<SplashScreen>();
    splash->WaitBetweenFades = 0.5f;
    EXPECT_EQ(splash->_fadeIn.Get(), in);
    EXPECT_EQ(splash->_fadeOut.Get(), out);
    EXPECT_EQ(splash->_background.Get(), background);
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);

    world.StepFrames(1);  // the fade-in starts: both pictures show
    EXPECT_TRUE(background->enabled());
    EXPECT_TRUE(picture->enabled());
    world.StepSeconds(1.0);
    EXPECT_TRUE(splash->isWaiting());
    EXPECT_FALSE(out->isFading());
    // Slightly more than the 0.5 s wait, so the fade-out has begun but is far from its own 1 s
    // end.
    world.StepSeconds(0.52);
    EXPECT_TRUE(out->isFading());
    world.StepSeconds(1.0);
    EXPECT_FALSE(background->enabled());
    EXPECT_FALSE(picture->enabled());
}

// Two separate setups: an image without fades, then a fade on an object without an image. No frame
// is stepped, so both errors must be logged while the component is being added.
TEST_F(PresentationTest, ASplashScreenWithoutItsFadesSaysSo) {
    auto* object = UIObject("Splash");
    object->AddComponent<engine::ui::Image>();
    object->AddComponent<SplashScreen>();
    EXPECT_TRUE(log.Contains(LogSeverity::Error, "SplashScreen is missing components"));
    auto* bare = world.CreateObject("Bare");
    bare->AddComponent<UIFade>();
    EXPECT_TRUE(log.Contains(LogSeverity::Error, "no image was found"));
}

TEST_F(PresentationTest, TheCyclingSpriteShowsTheFirstThreeSpritesInTurnWhileEnabled) {
    auto* object = world.CreateObject("Steam");
    // The object is inactive while it is assembled, so the sprite list is filled before the
    // component is first enabled.
    object->SetActive(false);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    auto* splash = object->AddComponent<Splash>();
    splash->splashSprites = {"art/food/tomato", "art/food/bread", "art/food/lettuce", "art/food/melon"};
    object->SetActive(true);
    const std::vector<std::string> expected{"art/food/tomato", "art/food/bread", "art/food/lettuce",
                                            "art/food/tomato", "art/food/bread"};
    // Each 0.1 s step is five frames of 0.02 s and moves on by one sprite. The fourth step returns
    // to the tomato, so the melon, fourth in the list, is not shown.
    for (const auto& path : expected) {
        world.StepSeconds(0.1);
        EXPECT_EQ(renderer->sprite.path(), path);
    }
    splash->SetEnabled(false);
    EXPECT_FALSE(splash->continueSplash);
    world.StepSeconds(0.1);  // the loop shows one more and stops
    const std::string last = renderer->sprite.path();
    // Long enough for five more changes if the loop were still running.
    world.StepSeconds(0.5);
    EXPECT_EQ(renderer->sprite.path(), last);
}

TEST_F(PresentationTest, TheBackgroundStripesTurnAtTheirSpeed) {
    auto* a = world.CreateObject("Stripe A");
    auto* b = world.CreateObject("Stripe B");
    b->transform()->SetLocalRotation(90.0f);
    auto* rotating = world.CreateWith<RotatingBackground>("Background");
    rotating->rotationStripes = {a->transform(), b->transform()};
    world.StepFrames(1);  // starts
    // The reference angle is read after the starting frame, so any turn made in that frame does
    // not count.
    const float a0 = a->transform()->localRotation();
    world.StepSeconds(2.0);
    // The test leaves the speed at its default: 10 degrees in 2 s, or 5 degrees a second. Stripe B
    // began at 90, so taking off 90 and a0 leaves the same 10 degrees and shows that each stripe
    // keeps its own offset.
    EXPECT_NEAR(a->transform()->localRotation() - a0, 10.0f, 1e-3f);
    EXPECT_NEAR(b->transform()->localRotation() - 90.0f - a0, 10.0f, 1e-3f);
}

// The rays are one plain-colour mesh (no picture to resample), tips at the pivot, far ends
// `length` out and `width` wide, and they turn with their object.
TEST_F(PresentationTest, TheSunburstIsOnePlainMeshOfRaysThatTurnsWithItsObject) {
    auto* object = UIObject("Sunburst");
    auto* rays = object->AddComponent<SunburstRays>();
    rays->rays = 4;
    rays->length = 100.0f;
    rays->width = 20.0f;
    rays->color = Color{1.0f, 1.0f, 1.0f, 0.6f};
    // Populate is called directly with a fresh draw list for each angle, so the single command
    // found belongs to that angle and no frame or canvas is needed.
    for (float turn : {0.0f, 90.0f}) {
        object->transform()->SetLocalRotation(turn);
        engine::DrawList list;
        engine::ui::UIDrawContext context;
        context.out = &list;
        rays->Populate(context);
        ASSERT_EQ(list.size(), 1u);
        const engine::DrawCommand& c = list[0];
        EXPECT_EQ(c.kind, engine::DrawKind::Mesh);
        EXPECT_FALSE(c.texture);
        ExpectColor(c.color, Color{1.0f, 1.0f, 1.0f, 0.6f});
        // Four rays of one triangle each make 12 vertices. Vertex i × 3 is the tip and the next
        // two are the far corners; the loop below relies on that order.
        ASSERT_EQ(c.mesh.size(), 12u);
        const float r = turn * 3.14159265f / 180.0f;
        // Four rays lie a quarter turn apart. With the object turned by 90 degrees, ray 1 points
        // at 90 + 90 = 180 degrees, so the middle of its far edge is expected at (-100, 0).
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& tip = c.mesh[i * 3].position;
            EXPECT_NEAR(tip.x, 0.0f, 1e-3f);
            EXPECT_NEAR(tip.y, 0.0f, 1e-3f);
            // The far edge's middle lies `length` out along the ray's own direction.
            const float a = r + static_cast<float>(i) * 3.14159265f / 2.0f;
            auto mid = (c.mesh[i * 3 + 1].position + c.mesh[i * 3 + 2].position) * 0.5f;
            EXPECT_NEAR(mid.x, 100.0f * std::cos(a), 1e-2f) << "ray " << i << " at " << turn;
            EXPECT_NEAR(mid.y, 100.0f * std::sin(a), 1e-2f) << "ray " << i << " at " << turn;
            // The distance between the two far corners is the ray's width, whatever direction the
            // ray points in.
            auto edge = c.mesh[i * 3 + 1].position - c.mesh[i * 3 + 2].position;
            EXPECT_NEAR(std::sqrt(edge.x * edge.x + edge.y * edge.y), 20.0f, 1e-2f);
        }
    }
}

}  // namespace
