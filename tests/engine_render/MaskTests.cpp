/*
 * Checks where sprite masks open and close in the draw list relative to the sprites they cover. A
 * mask becomes a MaskPush and a MaskPop command, and the sprites sorted between the two are the
 * ones it can act on. The tests build sprites on known layers and orders, draw a frame and compare
 * the sequence of commands, which Describe turns into readable strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/SpriteMask.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

// The frame as "kind:name" entries after CameraBegin, names from the objects' instance ids.
std::vector<std::string> Describe(const DrawList& frame, const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < frame.size(); ++i) {
        std::string name = "?";
        for (auto* o : objects)
            if (o->GetInstanceID() == frame[i].objectId) name = o->name();
        out.push_back(std::string(ToString(frame[i].kind)) + ":" + name);
    }
    return out;
}

}  // namespace

using Masks = RenderFixture;

TEST_F(Masks, InteractionFlagsReachTheDrawList) {
    MakeCamera();
    struct Case {
        MaskInteraction interaction;
    };
    std::vector<SpriteRenderer*> sprites;
    for (auto m :
         {MaskInteraction::None, MaskInteraction::VisibleInsideMask, MaskInteraction::VisibleOutsideMask}) {
        // The sorting order is the number of sprites made so far (0, 1, 2), which fixes the draw
        // order to the creation order. The loop below relies on this when it pairs frame[i + 1]
        // with sprites[i]; the frame has 1 camera command + 3 sprites = 4.
        auto* s = MakeSprite(ToString(m), {0, 0, 0}, "Default", static_cast<int>(sprites.size()));
        s->maskInteraction = m;
        sprites.push_back(s);
    }
    const DrawList& frame = Frame();
    ASSERT_EQ(frame.size(), 4u);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        EXPECT_EQ(frame[i + 1].objectId, sprites[i]->gameObject()->GetInstanceID());
        EXPECT_EQ(frame[i + 1].maskInteraction, sprites[i]->maskInteraction) << i;
    }
}

TEST_F(Masks, AMaskWithoutRangeCoversTheWholeCameraPart) {
    MakeCamera();
    auto* back = MakeSprite("Back", {0, 0, 0}, "Background");
    auto* front = MakeSprite("Front", {0, 0, 0}, "UI", 5);
    auto* mask = world.CreateWith<SpriteMask>("Mask");
    mask->sprite = Picture::White();
    mask->sortingLayerName = "Food";  // its own layer does not matter without a range

    auto d = Describe(Frame(), {back->gameObject(), front->gameObject(), mask->gameObject()});
    EXPECT_EQ(d, (std::vector<std::string>{"MaskPush:Mask", "Sprite:Back", "Sprite:Front", "MaskPop:Mask"}));
    // Reads the frame drawn above again, without stepping the world. Push and pop must carry the
    // same maskId, which ties the two ends of one mask together.
    auto pushes = RenderPipeline::LastDrawList().OfKind(DrawKind::MaskPush);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0]->maskId, RenderPipeline::LastDrawList().OfKind(DrawKind::MaskPop)[0]->maskId);
    EXPECT_TRUE(pushes[0]->texture);
}

TEST_F(Masks, ACustomRangeActsAfterItsBackAndUpToItsFront) {
    MakeCamera();
    std::vector<SceneObject*> objects;
    auto add = [&](const char* name, const char* layer, int order) {
        objects.push_back(MakeSprite(name, {0, 0, 0}, layer, order)->gameObject());
    };
    // The sprites are added in the order they should be drawn, by layer first and by order within
    // a layer, so the expected list differs from this one only by the push and the pop.
    add("Wall", "Background", 0);
    add("ShelfBack", "Kitchen", 0);  // at the back bound: not masked
    add("Chicken", "Kitchen", 1);
    add("Tomato", "Food", 3);  // at the front bound: masked
    add("Hand", "Food", 4);
    auto* mask = world.CreateWith<SpriteMask>("FridgeMask");
    mask->sprite = Picture::White();
    // The range runs from (Kitchen, 0), excluded, to (Food, 3), included. Chicken at (Kitchen, 1)
    // and Tomato at (Food, 3) fall inside; Hand at (Food, 4) is one order too far.
    mask->isCustomRangeActive = true;
    mask->backSortingLayerName = "Kitchen";
    mask->backSortingOrder = 0;
    mask->frontSortingLayerName = "Food";
    mask->frontSortingOrder = 3;
    objects.push_back(mask->gameObject());

    EXPECT_EQ(
        Describe(Frame(), objects),
        (std::vector<std::string>{"Sprite:Wall", "Sprite:ShelfBack", "MaskPush:FridgeMask", "Sprite:Chicken",
                                  "Sprite:Tomato", "MaskPop:FridgeMask", "Sprite:Hand"}));

    // An empty range (front not after back) masks nothing.
    mask->frontSortingLayerName = "Kitchen";
    // Front and back are now both (Kitchen, 0). As the back bound is excluded, no position is
    // left, and the mask emits no push at all rather than an empty pair.
    mask->frontSortingOrder = 0;
    EXPECT_TRUE(Frame().OfKind(DrawKind::MaskPush).empty());
}

TEST_F(Masks, AMaskOutOfViewIsLeftOut) {
    MakeCamera();
    auto* mask = world.CreateWith<SpriteMask>("Mask");
    mask->sprite = Picture::White();
    // The view reaches about 8.9 units to each side, so a one-unit mask at x = 100 is far outside.
    // The one command left is the camera's.
    mask->transform()->SetPosition({100, 0, 0});
    EXPECT_EQ(Frame().size(), 1u);
}
