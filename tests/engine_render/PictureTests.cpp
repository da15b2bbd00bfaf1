/*
 * Follows a picture from its path to the draw list: loading and caching, the choice of density,
 * the placeholder for a missing file, and the sprite and mask fields of a layout document. Size in
 * world units is texture pixels divided by pixels per unit, and it has to stay the same whichever
 * file was chosen. Tests that depend on logging create a LogRecorder before the work starts, so
 * errors raised while loading or drawing are counted.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/scene/LayoutLoader.h"
#include "tests/support/LogRecorder.h"

using namespace engine;
using render_test::RenderFixture;
using test_support::LogRecorder;

using Pictures = RenderFixture;

TEST_F(Pictures, PicturesComeFromTheRasterisedArtBySizeInWorldUnits) {
    // resources/art/kitchen/fridge.svg is 300 x 440: 6 x 8.8 units at 50 pixels a unit.
    Picture fridge = Picture::Load("art/kitchen/fridge");
    ASSERT_TRUE(fridge);
    EXPECT_FALSE(fridge.isPlaceholder());
    EXPECT_EQ(fridge.textureWidth(), 300);
    EXPECT_EQ(fridge.textureHeight(), 440);
    EXPECT_FLOAT_EQ(fridge.size().x, 6.0f);
    EXPECT_FLOAT_EQ(fridge.size().y, 8.8f);
    EXPECT_EQ(Picture::Load("art/kitchen/fridge"), fridge);  // cached

    // A high-density output takes the @2x file and keeps the size in world units.
    RenderPipeline::Recording()->sizes().SetContentScale(2.0f);
    // The path was already loaded at normal density and is cached, so the cache is emptied before
    // the new scale can pick another file. Both numbers double together: 600 / 100 = 6 units wide,
    // as 300 / 50 was.
    Picture::ClearCache();
    Picture sharp = Picture::Load("art/kitchen/fridge");
    EXPECT_EQ(sharp.textureWidth(), 600);
    EXPECT_FLOAT_EQ(sharp.pixelsPerUnit(), 100.0f);
    EXPECT_FLOAT_EQ(sharp.size().y, 8.8f);
}

TEST_F(Pictures, AMissingPictureIsLoggedOnceByPathAndDrawnAsAPlaceholder) {
    LogRecorder log;
    MakeCamera();
    auto* a = world.CreateWith<SpriteRenderer>("Melon");
    auto* b = world.CreateWith<SpriteRenderer>("Melon copy");
    a->SetSprite("art/food/no-such-picture");
    b->SetSprite("art/food/no-such-picture");
    // Two renderers over two frames use the missing path four times, yet just one error may be
    // logged. A report per renderer or per frame would raise the count below.
    Frame();
    const DrawList& frame = Frame();

    EXPECT_EQ(log.Count(LogSeverity::Error, "\"art/food/no-such-picture\""), 1);
    EXPECT_TRUE(log.Contains("Missing picture"));
    // One camera command plus the two sprites. The placeholder keeps the requested path, so a draw
    // command still tells which picture was asked for.
    ASSERT_EQ(frame.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(frame[i].isPlaceholder());
        EXPECT_EQ(frame[i].picturePath(), "art/food/no-such-picture");
        EXPECT_TRUE(frame[i].texture);  // the checker: something visible
        EXPECT_GT(frame[i].size.x, 0.0f);
    }
    EXPECT_TRUE(a->sprite.isPlaceholder());
    EXPECT_EQ(a->sprite.path(), "art/food/no-such-picture");
}

TEST_F(Pictures, ASpriteWithoutAPictureDrawsNothing) {
    LogRecorder log;
    MakeCamera();
    world.CreateWith<SpriteRenderer>("Empty");
    // Only the camera's command is in the frame. Having no picture set is a valid state, unlike a
    // path that cannot be found, so it must not log an error either.
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
}

TEST_F(Pictures, LayoutDocumentsNameSpritesByPathAndMaskInteractionsByName) {
    LogRecorder log;
    // Goes through the document loader rather than setting fields in code, so sprite paths, hex
    // colours and enum names are all parsed from text. The mask names a picture too, but it draws
    // as a different kind and is not counted among the two sprites below.
    world.LoadLayout("Kitchen", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "fields": {"orthographicSize": 11.24, "backgroundColor": "a7d5db"}}]},
      {"name": "Fridge", "transform": {"position": [-4, 0, 1]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "art/kitchen/fridge_open",
          "sortingLayerName": "Kitchen", "sortingOrder": 1}}]},
      {"name": "FridgeInside", "transform": {"position": [-4, 0, 1]},
       "components": [{"type": "SpriteMask", "fields": {"sprite": "art/kitchen/fridge_open"}}]},
      {"name": "Chicken", "transform": {"position": [-4, 1, 0]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "art/food/chicken_raw",
          "color": "ffffff80", "flipX": true, "sortingLayerName": "Food",
          "maskInteraction": "VisibleInsideMask"}}]}
    ]})");
    const DrawList& frame = Frame();
    // A picture that cannot be found logs an error, so a count of zero also shows that the paths
    // in the document lead to real art.
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
    auto sprites = frame.OfKind(DrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 2u);
    // The fridge comes first because its layer, Kitchen, sorts before Food; its order of 1 against
    // the chicken's 0 counts only within a layer.
    EXPECT_EQ(sprites[0]->picturePath(), "art/kitchen/fridge_open");
    EXPECT_EQ(sprites[1]->picturePath(), "art/food/chicken_raw");
    EXPECT_EQ(sprites[1]->maskInteraction, MaskInteraction::VisibleInsideMask);
    EXPECT_TRUE(sprites[1]->flipX);
    // The last two hex digits of ffffff80 are the alpha: 0x80 = 128, so 128 / 255, or about 0.502.
    EXPECT_NEAR(sprites[1]->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(frame[0].color, Color::FromHex("a7d5db"));

    // Written back out, the sprite is its path again.
    auto* chicken = SceneObject::Find("Chicken")->GetComponent<SpriteRenderer>();
    // Only the chicken is passed to Write, so it is object 0 in the result, and SpriteRenderer is
    // its component 0. The enum must come back as its name, not as a number, for the document to
    // load again.
    auto written = LayoutLoader::Write({chicken->gameObject()});
    EXPECT_EQ(written["objects"][0]["components"][0]["fields"]["sprite"], "art/food/chicken_raw");
    EXPECT_EQ(written["objects"][0]["components"][0]["fields"]["maskInteraction"], "VisibleInsideMask");
}
