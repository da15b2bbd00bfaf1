/*
 * Checks the camera's conversions between world, viewport and screen, the choice of the main
 * camera, and drawing into textures. The conversion tests compare results with hand-computed
 * points or send points there and back. The texture tests read the recorded draw lists instead of
 * pixels, so they check what was asked to be drawn and where.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderFixture.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

// The label names the table row or point in a failure, which matters when the call sits in a loop.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

}  // namespace

using Cameras = RenderFixture;

TEST_F(Cameras, KnownPointsOnAFullHdScreen) {
    // The size is half the visible height: with the camera at y = 1, the top edge lies at 1 + 5 =
    // 6. Half the width is 5 * 16/9, about 8.89, so the left edge lies at 2 - 8.89 = -6.89. The
    // third coordinate is the distance from the camera, 0 - (-10) = 10.
    Camera* cam = MakeCamera(5.0f);
    cam->transform()->SetPosition({2, 1, -10});
    EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
    EXPECT_EQ(cam->pixelWidth(), 1920);
    ExpectNear(cam->WorldToScreenPoint({2, 1, 0}), {960, 540, 10}, 1e-3f, "centre");
    ExpectNear(cam->WorldToScreenPoint({2, 6, 0}), {960, 1080, 10}, 1e-3f, "top edge");
    ExpectNear(cam->WorldToViewportPoint({2 - 5 * 16.0f / 9.0f, -4, 0}), {0, 0, 10}, 1e-4f, "lower left");
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {2 - 5 * 16.0f / 9.0f, -4, 0}, 1e-4f, "screen origin");
    // The draw list's matrix agrees with the conversion.
    Vector2 p = cam->worldToScreenMatrix().Apply({3.5f, -2});
    // The matrix works in two dimensions, so the point is compared at z = 0 and only in x and y.
    Vector3 q = cam->WorldToScreenPoint({3.5f, -2, 0});
    EXPECT_NEAR(p.x, q.x, 1e-3f);
    EXPECT_NEAR(p.y, q.y, 1e-3f);
}

TEST_F(Cameras, ConversionsRoundTrip) {
    struct Setup {
        const char* what;
        int screenW, screenH;
        Vector3 position;
        float rotation, size;
        RectF rect;
        // Zero leaves the aspect to the screen; only the last row sets it.
        float aspect;  // 0: from the screen
    };
    std::vector<Setup> setups{
        {"16:9 kitchen camera", 1920, 1080, {12.5f, 0, -10}, 0, 11.24f, {0, 0, 1, 1}, 0},
        {"4:3 tablet", 1024, 768, {-3, 2, -10}, 0, 15.0f, {0, 0, 1, 1}, 0},
        {"phone portrait, rotated", 750, 1334, {1, -1, -5}, 30, 4.0f, {0, 0, 1, 1}, 0},
        {"viewport in a corner", 1280, 720, {0, 0, -10}, 0, 5.0f, {0.5f, 0.25f, 0.5f, 0.5f}, 0},
        {"forced aspect", 800, 600, {7, 7, 0}, -90, 2.5f, {0, 0, 1, 1}, 2.0f},
    };
    // The points include the origin, negative values, a depth behind some of the cameras, and a
    // very uneven pair.
    std::vector<Vector3> points{{0, 0, 0}, {3.25f, -7.5f, 1}, {-100, 40, -2}, {0.001f, 1e3f, 5}};
    for (auto& s : setups) {
        Device::SetScreen(s.screenW, s.screenH, 96);
        Camera* cam = MakeCamera(s.size);
        cam->transform()->SetPosition(s.position);
        cam->transform()->SetRotation(s.rotation);
        cam->rect = s.rect;
        if (s.aspect > 0) cam->SetAspect(s.aspect);
        for (Vector3 w : points) {
            // Float error grows with the size of the numbers. For the point with y = 1000 the
            // tolerance is about 1, while max keeps it at 0.001 for the origin.
            float tol = 1e-3f * std::max(1.0f, w.magnitude());
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, tol, s.what);
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w, tol, s.what);
            Vector3 screen = cam->WorldToScreenPoint(w);
            ExpectNear(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(screen)), screen,
                       1e-3f * std::max(1.0f, screen.magnitude()), s.what);
            // Going through the viewport must land on the same pixel as the direct conversion.
            ExpectNear(cam->ViewportToScreenPoint(cam->WorldToViewportPoint(w)), screen,
                       1e-3f * std::max(1.0f, screen.magnitude()), s.what);
        }
        Destroy(cam->gameObject());
        // Destroy takes effect at the end of a frame, so one frame is stepped before the next row
        // makes its camera.
        world.StepFrames(1);
    }
}

TEST_F(Cameras, AspectFollowsTheScreenUntilSet) {
    Camera* cam = MakeCamera();
    Device::SetScreen(1024, 768, 96);
    EXPECT_NEAR(cam->aspect(), 4.0f / 3.0f, 1e-6f);
    // A set aspect survives the change of screen below, until ResetAspect ties it to the screen
    // again.
    cam->SetAspect(2.0f);
    Device::SetScreen(1920, 1080, 96);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-6f);
}

TEST_F(Cameras, MainIsTheTaggedCameraElseTheFirstScreenCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* strip = MakeCamera(5.0f, "Strip Camera");
    strip->gameObject()->SetTag("Untagged");
    // This camera is older than the next one, but it draws into a texture and so cannot stand in
    // as the main camera.
    strip->targetTexture = std::make_shared<RenderTexture>(64, 32);
    Camera* other = MakeCamera(5.0f, "Other");
    other->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), other);
    Camera* main = MakeCamera(5.0f, "Main Camera");
    EXPECT_EQ(Camera::main(), main);
    // A disabled camera loses its place even with the right tag, and the choice falls back to the
    // first one on the screen.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
}

TEST_F(Cameras, RenderIntoATextureAndReadItBackAsAPicture) {
    Camera* strip = MakeCamera(5.0f, "Strip Camera");
    strip->targetTexture = std::make_shared<RenderTexture>(400, 100);
    strip->SetEnabled(false);  // drawn once, on demand
    auto* sprite = MakeSprite("Stove", {0, 0, 0});
    strip->Render();

    auto* recording = RenderPipeline::Recording();
    ASSERT_NE(recording, nullptr);
    const DrawList& drawn = recording->TargetDrawList(strip->targetTexture->texture());
    // One command opens the camera and one draws the sprite.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, DrawKind::CameraBegin);
    // The viewport is measured in the texture's pixels, not the screen's.
    EXPECT_EQ(drawn[0].viewport, (RectF{0, 0, 400, 100}));
    EXPECT_EQ(drawn[1].objectId, sprite->gameObject()->GetInstanceID());

    Picture picture = strip->targetTexture->ToPicture();
    ASSERT_TRUE(picture);
    // The picture owns a copy, so later drawing into the target cannot change it.
    EXPECT_NE(picture.texture(), strip->targetTexture->texture());
    EXPECT_EQ(picture.textureWidth(), 400);
    EXPECT_EQ(picture.textureHeight(), 100);
    EXPECT_EQ(picture.pivot(), Vector2(0, 0));
    EXPECT_EQ(picture.size(), Vector2(400, 100));  // one pixel per unit

    // The copy's texture goes with the last copy of the picture.
    std::size_t live = recording->sizes().liveTextureCount();
    picture = {};
    EXPECT_EQ(recording->sizes().liveTextureCount(), live - 1);
}

TEST_F(Cameras, AnEnabledTargetCameraDrawsIntoItsTextureEveryFrameNotOnTheScreen) {
    MakeCamera(5.0f, "Main Camera");
    Camera* strip = MakeCamera(5.0f, "Strip Camera");
    strip->gameObject()->SetTag("Untagged");
    strip->targetTexture = std::make_shared<RenderTexture>(64, 64);
    MakeSprite("Pan", {0, 0, 0});
    const DrawList& frame = Frame();
    // The screen's list opens only the main camera. The strip camera's opening command and its
    // view of the sprite are in the texture's own list, hence two entries there.
    EXPECT_EQ(frame.OfKind(DrawKind::CameraBegin).size(), 1u);
    EXPECT_EQ(RenderPipeline::Recording()->TargetDrawList(strip->targetTexture->texture()).size(), 2u);
}
