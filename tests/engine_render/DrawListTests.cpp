/*
 * The tests here check how draw commands are ordered, how scene objects become such commands, and
 * how a walk over the list turns into painter calls. The sort tests build commands by hand and
 * compare object ids. The scene tests create objects through the fixture, step a frame and read
 * the list it left, in which a camera's opening command comes before what that camera sees. The
 * walker test gives a hand-made list to a painter that logs its calls as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListWalker.h"
#include "engine/render/SortingLayers.h"
#include "tests/support/LogRecorder.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

// Sets just the sort keys and an id to recognise the command by; the other fields keep their
// defaults.
DrawCommand Cmd(int id, int layer, int order, float depth, SortSlot slot = SortSlot::Normal) {
    DrawCommand c;
    c.objectId = id;
    c.sortingLayer = layer;
    c.sortingOrder = order;
    c.depth = depth;
    c.sortSlot = slot;
    return c;
}

// Pass 1 as `from` to skip the camera command that opens a rendered frame.
std::vector<int> Ids(const DrawList& list, std::size_t from = 0) {
    std::vector<int> ids;
    for (std::size_t i = from; i < list.size(); ++i) ids.push_back(list[i].objectId);
    return ids;
}

}  // namespace

TEST(DrawListSort, ByLayerThenOrderThenDepthFarthestFirst) {
    struct Case {
        const char* what;
        std::vector<DrawCommand> in;
        std::vector<int> expected;
    };
    // In the clamp case, cutting to 16 bits would turn 40000 into -25536 and -40000 into 25536,
    // giving 1, 3, 2 in place of 2, 3, 1. In the mask case, command 3 leads although its layer is
    // 5, and command 2 follows command 4 although its depth of 0 is farther than -3.
    std::vector<Case> cases{
        {"layer beats order", {Cmd(1, 2, -5, 0), Cmd(2, 1, 100, 0)}, {2, 1}},
        {"order beats depth", {Cmd(1, 0, 2, 9), Cmd(2, 0, 1, -9)}, {2, 1}},
        {"larger z is farther and drawn first",
         {Cmd(1, 0, 0, -1), Cmd(2, 0, 0, 3), Cmd(3, 0, 0, 0.5f)},
         {2, 3, 1}},
        {"negative orders and depths",
         {Cmd(1, 0, -1, -0.25f), Cmd(2, 0, -2, 0), Cmd(3, 0, -1, -0.5f)},
         {2, 1, 3}},
        {"equal keys keep the order they came in",
         {Cmd(1, 0, 0, 0), Cmd(2, 0, 0, 0), Cmd(3, 0, 0, 0)},
         {1, 2, 3}},
        {"orders beyond 16 bits clamp, not wrap",
         {Cmd(1, 0, 40000, 0), Cmd(2, 0, -40000, 0), Cmd(3, 0, 0, 0)},
         {2, 3, 1}},
        {"mask bounds: First before, AfterOrder after its order, Last after all",
         {Cmd(1, 0, 1, 0), Cmd(2, 0, 1, 0, SortSlot::AfterOrder), Cmd(3, 5, 9, 0, SortSlot::First),
          Cmd(4, 0, 1, -3), Cmd(5, 0, 2, 0), Cmd(6, 0, 0, 0, SortSlot::Last)},
         {3, 1, 4, 2, 5, 6}},
    };
    for (auto& c : cases) {
        DrawList list;
        for (auto& cmd : c.in) list.Add(cmd);
        list.Sort();
        EXPECT_EQ(Ids(list), c.expected) << c.what;
    }
}

// Command 1 has the highest layer, 9, yet stays in front because sorting starts at position 1;
// only 2 and 3 change places.
TEST(DrawListSort, SortsOnlyFromTheGivenPosition) {
    DrawList list;
    list.Add(Cmd(1, 9, 0, 0));
    list.Add(Cmd(2, 1, 0, 0));
    list.Add(Cmd(3, 0, 0, 0));
    list.Sort(1);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 2}));
}

using SceneDrawList = RenderFixture;

// The objects are created out of drawing order, and their orders and depths mislead on purpose:
// the hand has the lowest order and the farthest z, the wall the highest order. The layer must
// outrank both.
TEST_F(SceneDrawList, LoadedScenesBecomeOneListSortedByLayerOrderAndDepth) {
    MakeCamera();
    auto* food = MakeSprite("Chicken", {0, 0, 0}, "Food", 0);
    auto* hand = MakeSprite("Hand", {0, 0, 5}, "Hand", -3);
    auto* backWall = MakeSprite("Wall", {0, 0, 1}, "Background", 7);
    auto* fridge = MakeSprite("Fridge", {1, 0, 0}, "Kitchen", 2);
    auto* shelf = MakeSprite("Shelf", {1, 0, 0.5f}, "Kitchen", 2);  // same order, farther: first
    // A second scene loaded on top draws in the same list.
    auto& second = world.CreateScene("EndScene");
    SceneObject* plateObject = second.CreateObject("Plate");
    auto* plate = plateObject->AddComponent<SpriteRenderer>();
    plate->sprite = Picture::White();
    plate->sortingLayerName = "UI";

    const DrawList& frame = Frame();
    ASSERT_EQ(frame[0].kind, DrawKind::CameraBegin);
    std::vector<int> expected{backWall->gameObject()->GetInstanceID(), shelf->gameObject()->GetInstanceID(),
                              fridge->gameObject()->GetInstanceID(),   food->gameObject()->GetInstanceID(),
                              hand->gameObject()->GetInstanceID(),     plateObject->GetInstanceID()};
    EXPECT_EQ(Ids(frame, 1), expected);
    EXPECT_EQ(frame[1].sortingLayer, SortingLayers::IndexOf("Background"));
}

// The view reaches about 8.9 units to either side, so a one-unit square at x = 40 is well outside
// it.
TEST_F(SceneDrawList, InactiveDisabledAndOutOfViewRenderersAreLeftOut) {
    MakeCamera();
    auto* shown = MakeSprite("Shown", {0, 0, 0});
    MakeSprite("FarAway", {40, 0, 0});
    MakeSprite("Disabled", {0, 0, 0})->SetEnabled(false);
    MakeSprite("Inactive", {0, 0, 0})->gameObject()->SetActive(false);
    auto* destroyed = MakeSprite("Destroyed", {0, 0, 0});
    Destroy(destroyed->gameObject());
    world.StepFrames(1);  // the destruction happens at the end of this frame

    const DrawList& frame = Frame();
    EXPECT_EQ(Ids(frame, 1), (std::vector<int>{shown->gameObject()->GetInstanceID()}));
}

// Two sprites over two frames meet the unknown layer four times, yet one warning is expected. The
// three entries are the camera and both sprites, so the unknown name doesn't drop them.
TEST_F(SceneDrawList, UnknownSortingLayerDrawsInDefaultAndIsReportedOnce) {
    test_support::LogRecorder log;
    MakeCamera();
    MakeSprite("A", {0, 0, 0}, "Oven");
    MakeSprite("B", {0, 0, 0}, "Oven");
    const DrawList& frame = Frame();
    Frame();
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[1].sortingLayer, SortingLayers::IndexOf("Default"));
    EXPECT_EQ(log.Count(LogSeverity::Warning, "Unknown sorting layer \"Oven\""), 1);
}

// The UI camera is created first but has depth 1, so creation order alone can't give the expected
// result. The masks are complements: bit 5 for one camera and all the other bits for the other, so
// neither sprite appears twice.
TEST_F(SceneDrawList, CamerasDrawInDepthOrderEachSeeingItsLayers) {
    auto* ui = MakeCamera(5.0f, "UI Camera");
    ui->depth = 1;
    ui->cullingMask = 1 << 5;
    auto* main = MakeCamera(5.0f, "Main Camera");
    main->cullingMask = ~(1 << 5);
    auto* world3 = MakeSprite("World", {0, 0, 0});
    auto* label = MakeSprite("Label", {0, 0, 0});
    label->gameObject()->SetLayer(5);

    const DrawList& frame = Frame();
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[0].kind, DrawKind::CameraBegin);
    EXPECT_EQ(frame[0].objectId, main->gameObject()->GetInstanceID());
    EXPECT_EQ(frame[1].objectId, world3->gameObject()->GetInstanceID());
    EXPECT_EQ(frame[2].objectId, ui->gameObject()->GetInstanceID());
    EXPECT_EQ(frame[3].objectId, label->gameObject()->GetInstanceID());
}

namespace {

// Writes down what the walk asks of a backend.
class PainterLog : public engine::DrawListPainter {
public:
    std::vector<std::string> calls;
    // Logs x and width, cut to whole numbers; a null pointer means that clipping is lifted.
    void SetClip(const engine::RectF* c) override {
        calls.push_back(c ? "clip " + std::to_string(static_cast<int>(c->x)) + "," +
                                std::to_string(static_cast<int>(c->width))
                          : "no clip");
    }
    void BeginCamera(const engine::DrawCommand&) override { calls.push_back("camera"); }
    void DrawSprite(const engine::DrawCommand& c) override { calls.push_back("sprite " + c.text); }
    void DrawLine(const engine::DrawCommand&) override { calls.push_back("line"); }
    void DrawMesh(const engine::DrawCommand&) override { calls.push_back("mesh"); }
    void DrawText(const engine::DrawCommand&) override { calls.push_back("text"); }
    void SetMasks(const std::vector<const engine::DrawCommand*>& masks) override {
        calls.push_back("masks " + std::to_string(masks.size()));
    }
    // The names are joined into one entry, so "cd" proves that both sprites came in a single call.
    void DrawMasked(const std::vector<const engine::DrawCommand*>& sprites,
                    engine::MaskInteraction interaction) override {
        std::string names;
        for (const auto* s : sprites) names += s->text;
        calls.push_back(std::string(engine::ToString(interaction)) + " " + names);
    }
};

}  // namespace

TEST(DrawListWalker, NestsClipsAndBatchesMaskedSpritesByInteraction) {
    using engine::DrawKind;
    using engine::MaskInteraction;
    engine::DrawList list;
    auto add = [&](DrawKind kind, std::string name = "", MaskInteraction mask = MaskInteraction::None,
                   engine::RectF viewport = {}) {
        engine::DrawCommand c;
        c.kind = kind;
        c.text = std::move(name);  // a name to read in the log
        c.maskInteraction = mask;
        c.viewport = viewport;
        // Every command gets the same mask id, so the pop names the mask that the push added.
        c.maskId = 1;
        list.Add(std::move(c));
    };
    add(DrawKind::Sprite, "a", MaskInteraction::VisibleInsideMask);  // before any camera, no mask: dropped
    // The viewport spans -10 to 290 and is cut to the 200-wide target, giving "clip 0,200". The
    // push below spans 50 to 550 and is cut to 50 to 200, giving "clip 50,150".
    add(DrawKind::CameraBegin, "", MaskInteraction::None, {-10, 0, 300, 100});
    add(DrawKind::ClipPush, "", MaskInteraction::None, {50, 0, 500, 100});
    add(DrawKind::Sprite, "b");
    add(DrawKind::MaskPush);
    add(DrawKind::Sprite, "c", MaskInteraction::VisibleInsideMask);
    add(DrawKind::Sprite, "d", MaskInteraction::VisibleInsideMask);
    // The change of interaction ends the batch of c and d, but the masks stay set, so "masks 1" is
    // logged once.
    add(DrawKind::Sprite, "e", MaskInteraction::VisibleOutsideMask);
    // A waiting batch has to be painted before the clip changes, which is why e is logged ahead of
    // the "clip 0,200" of this pop.
    add(DrawKind::ClipPop);
    add(DrawKind::ClipPop);  // never below the camera's own clip
    add(DrawKind::MaskPop);
    add(DrawKind::Sprite, "f", MaskInteraction::VisibleOutsideMask);  // no mask: drawn plainly
    add(DrawKind::Text);
    PainterLog painter;
    engine::DrawListWalker::Walk(list, {200, 100}, painter);
    EXPECT_EQ(painter.calls,
              (std::vector<std::string>{"clip 0,200", "clip 0,200", "camera", "clip 50,150", "sprite b",
                                        "masks 1", "VisibleInsideMask cd", "VisibleOutsideMask e",
                                        "clip 0,200", "clip 0,200", "sprite f", "text", "no clip"}));
}
