/*
 * Loads the cat's layout snippet into a small kitchen built as JSON and plays one visit in it, to
 * prove that the snippet's objects, fields and references work together. KitchenWithSnippet joins
 * the hand-written camera, hand, counter section and canvas with the parts read from the file and
 * returns the whole as text. The test registers the component types, loads that text, spawns the
 * cat, moves the camera away and back, changes the screen's shape and finally takes the cat with a
 * click. Errors and warnings logged on the way fail it at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationComponents.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIComponents.h"
#include "kitchen/cat/CatDiscardButton.h"
#include "kitchen/cat/DistractionComponents.h"
#include "kitchen/cat/DisturbanceIcon.h"
#include "kitchen/cat/MirrelCat.h"
#include "kitchen/food/DroppedBreadButton.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/InteractionComponents.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace cat_test {
namespace {

using namespace Game::Scripts::V2;
using nlohmann::json;

// The cat's part of the kitchen layout, as it is handed over for "MainScene 1", inside the least
// of a kitchen it refers to: the camera with the hand, the in-game canvas, one counter section.
std::string KitchenWithSnippet() {
    // A file that cannot be opened leaves the text empty, and json::parse then throws. The test
    // calls this function inside its try block, so that becomes a failure with a message.
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/kitchen/cat/CatLayoutSnippet.json");
    std::stringstream text;
    text << in.rdbuf();
    // Being const, the snippet does not gain a missing key through operator[]; canvasChildren,
    // droppedBreadButtonFields and objects must be present in the file.
    const json snippet = json::parse(text.str());
    json canvas = {
        {"name", "Kitchen Canvas"},
        {"layer", "UI"},
        {"components", json::array({{{"type", "RectTransform"}},
                                    {{"type", "Canvas"}, {"fields", {{"renderMode", "ScreenSpaceOverlay"}}}},
                                    {{"type", "CanvasScaler"},
                                     {"fields",
                                      {{"uiScaleMode", "ScaleWithScreenSize"},
                                       {"referenceResolution", {1280, 720}},
                                       {"matchWidthOrHeight", 0.5}}}}})},
        {"children", snippet["canvasChildren"]}};
    json camera =
        json::parse(R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "fields": {"orthographicSize": 11.24}}],
        "children": [{"name": "Hand Rest", "transform": {"position": [12.5, -8.6, 10]},
          "children": [{"name": "Hand", "components": [{"type": "Hand"}]}]}]})");
    // The collider is 4 high around y -5, which puts the worktop's edge at y -3; the dirt places
    // lie just above it, at 2.05 over the section's middle. Their renderers start disabled, so the
    // section begins without visible dirt. The dirtPositions paths must match the names of the
    // section and its children.
    json section = json::parse(R"({"name": "CounterTop 1", "transform": {"position": [-0.4, -5, 0]},
        "components": [{"type": "BoxCollider2D", "fields": {"size": [6.4, 4.0]}},
                       {"type": "CounterTop", "fields": {"position": 5,
                         "dirtPositions": ["CounterTop 1/Dirt 1", "CounterTop 1/Dirt 2", "CounterTop 1/Dirt 3"]}}],
        "children": [
          {"name": "Dirt 1", "transform": {"position": [-1.8, 2.05, -0.05]}, "components": [{"type": "SpriteRenderer", "enabled": false}]},
          {"name": "Dirt 2", "transform": {"position": [0.2, 2.05, -0.05]}, "components": [{"type": "SpriteRenderer", "enabled": false}]},
          {"name": "Dirt 3", "transform": {"position": [1.9, 2.05, -0.05]}, "components": [{"type": "SpriteRenderer", "enabled": false}]}]})");
    // json::array keeps the components a list of one; plain braces around a single json value may
    // be taken as a copy of that value instead.
    json breadButton = {{"name", "DroppedBreadButton"},
                        {"active", false},
                        {"transform", {{"position", {0, -15, -1}}}},
                        {"components", json::array({snippet["droppedBreadButtonFields"]})}};
    json objects = json::array({camera, section, breadButton, canvas});
    for (const auto& o : snippet["objects"]) objects.push_back(o);
    return json{{"objects", objects}}.dump();
}

TEST(CatLayout, TheHandedOverSnippetLoadsAndPlays) {
    test_support::LogRecorder log;
    test_support::TestWorld world;
    // The layout names its components by type strings, so the types have to be registered before
    // LoadLayout meets them.
    engine::RenderComponents::Register();
    engine::Physics2DComponents::Register();
    engine::AnimationComponents::Register();
    engine::ui::UIComponents::Register();
    InteractionComponents::Register();
    DistractionComponents::Register();
    engine::Input::Install();
    // The same size as the canvas's reference resolution, so the canvas is 1280 units wide and its
    // right edge lies 640 from the middle.
    engine::Device::SetScreen(1280, 720, 96.0f);

    try {
        world.LoadLayout("CatKitchen", KitchenWithSnippet());
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    world.StepFrames(1);
    // Checked by name first, because the lines below use the results of Find without a null check.
    for (const char* name : {"MirrelCat", "CounterTop 1", "DisturbanceIcon"})
        ASSERT_NE(engine::SceneObject::Find(name), nullptr) << name;
    auto* cat = engine::SceneObject::Find("MirrelCat")->GetComponent<MirrelCat>();
    auto* section = engine::SceneObject::Find("CounterTop 1")->GetComponent<CounterTop>();
    auto* icon = engine::SceneObject::Find("DisturbanceIcon")->GetComponent<DisturbanceIcon>();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->catHairs.size(), 3u);
    EXPECT_EQ(icon->refRes, engine::Vector2(1280.0f, 720.0f)) << "the canvas's reference resolution";
    // The button is inactive in the layout, and the search must find it nevertheless. Its
    // component comes from the snippet while camera and hand come from the kitchen around it, so
    // the checks below show that they are connected.
    const auto breadButtons = engine::FindObjectsByType<DroppedBreadButton>();
    ASSERT_EQ(breadButtons.size(), 1u);
    EXPECT_EQ(breadButtons[0]->camera.Get(), engine::Camera::main());
    EXPECT_EQ(breadButtons[0]->hand.Get(), Hand::Instance());

    // Called directly, as no recipe is announced here. The kitchen has a single section, so the
    // cat's place is known beforehand.
    cat->SpawnCat(true);
    world.StepFrames(1);
    ASSERT_EQ(cat->inventoryParent.Get(), static_cast<IHasInventory*>(section));
    EXPECT_EQ(section->LooksDirty, true);
    // It sits on the worktop: its picture above the section's top, not inside the counter.
    EXPECT_GT(cat->spriteRenderer->bounds().y, section->transform()->position().y + 1.5f);

    // Out of view, the indicator shows at the right edge, its arrow tip at the edge.
    engine::Camera* camera = engine::Camera::main();
    // About 40 units left of the cat, well past the 20 at which the indicator appears, so the cat
    // lies beyond the right edge.
    camera->transform()->SetPosition({-40.0f, 0.0f, -10.0f});
    world.StepFrames(1);
    EXPECT_TRUE(icon->IsShowing());
    const float halfIcon = 0.5f * icon->rectTransform->rect().width;
    EXPECT_NEAR(icon->rectTransform->anchoredPosition().x, 640.0f - halfIcon, 1e-3f);
    // On a 4:3 screen the canvas is narrower than the reference: the indicator keeps to its edge.
    engine::Device::SetScreen(1024, 768, 96.0f);
    // The canvas has to take on its new size before the indicator can be placed by it, hence the
    // forced update and one more frame after it.
    world.StepFrames(2);
    engine::ui::Canvas::ForceUpdateCanvases();
    world.StepFrames(1);
    // With matchWidthOrHeight at 0.5 the scale is the geometric mean of 1024 / 1280 = 0.8 and 768
    // / 720 = 1.067, about 0.924. The canvas is then about 1108 units wide, half of it 554, so an
    // indicator still placed by the reference's 640 would fail.
    const float halfWidth = 0.5f * icon->canvas->rectTransform()->rect().width;
    EXPECT_LT(halfWidth, 600.0f);
    EXPECT_NEAR(icon->rectTransform->anchoredPosition().x, halfWidth - halfIcon, 1e-3f);
    engine::Device::SetScreen(1280, 720, 96.0f);

    // Back in view and taken through the input path, its discard button shows.
    camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    world.StepFrames(1);
    EXPECT_FALSE(icon->IsShowing());
    // SimulateClick takes screen pixels, so the point 3 units above the cat's position is
    // converted with the camera already back in place.
    const engine::Vector3 grip =
        camera->WorldToScreenPoint(cat->transform()->position() + engine::Vector3(0, 3.0f, 0));
    engine::Input::SimulateClick({grip.x, grip.y});
    world.StepSeconds(1.2);
    EXPECT_EQ(Hand::Instance()->ItemInHand.Get(), cat);
    EXPECT_TRUE(engine::SceneObject::Find("CatDiscardButton")->activeSelf());

    // Read last so that loading and playing are both covered. ADD_FAILURE does not end the test,
    // so each logged line gets reported.
    for (const auto& line : log.Lines(engine::LogSeverity::Error)) ADD_FAILURE() << "error logged: " << line;
    for (const auto& line : log.Lines(engine::LogSeverity::Warning))
        ADD_FAILURE() << "warning logged: " << line;
    // The screen size set above would otherwise carry over into tests that run later in the same
    // process.
    engine::Device::ResetFacts();
}

}  // namespace
}  // namespace cat_test
