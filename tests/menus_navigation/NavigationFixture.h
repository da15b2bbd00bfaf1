/*
 * Builds a small kitchen scene from a JSON layout and gives tests the handles to drive its
 * navigation strip. A test calls Open, which loads the layout, adds an event recorder and steps
 * two frames; until then `recorder` is null. ClickStrip and ScrollStrip simulate input and step
 * one frame, which starts a camera move, and Settle then runs the world until the move is over.
 * Results are read back from the bar, the scroll view, the cameras and the recorded switches.
 */
#pragma once
// A kitchen of four stations along x (Fridge 0, Sink 20, Stove 40, Plate 60) with the navigation
// strip at the bottom of an 800 x 80 rectangle of a 1280 x 720 screen, laid out as the kitchen
// scene lays it out: the strip's scroll view (content three times its width), its scroll bar
// showing the kitchen's picture with a handle, and the picture camera.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIComponents.h"
#include "kitchen/hand/FocusPoint.h"
#include "kitchen/hand/GameCamera.h"
#include "kitchen/hand/InteractionComponents.h"
#include "menus/MenuComponents.h"
#include "menus/NavigationBar.h"
#include "menus/NavigationScrollRect.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace nav_test {

using Game::Scripts::V2::FocusPoint;
using Game::Scripts::V2::GameCamera;

// Keeps every SwitchFocusPoint raised.
class SwitchRecorder : public engine::Component {
public:
    // Kept in the order the events were raised, so a test can check how many switches happened and
    // which came first.
    std::vector<engine::Ref<FocusPoint>> switches;
    void OnSwitch(const Game::Scripts::V2::SwitchFocusPoint& e) { switches.push_back(e.fp); }

protected:
    // Listening starts here, so a switch raised before this component wakes is not in the list.
    void Awake() override {
        QEventManager::instance().AddListener<Game::Scripts::V2::SwitchFocusPoint>(this,
                                                                                   &SwitchRecorder::OnSwitch);
    }
};

// The strip: NavigationBar > NavigationScrollRect (scroll view) > Content, Scrollbar > Sliding Area > Handle.
inline std::string KitchenLayout(std::string_view focusPoints) {
    // `focusPoints` is pasted as raw JSON between the brackets of focusPointList, so it must be
    // quoted paths with commas between them; an empty text gives an empty array. The sizes fix the
    // numbers the tests count with: a 2400 wide Content in an 800 wide view leaves 1600 to scroll,
    // so a drag of 300 pixels changes the strip's value by 300 / 1600 = 0.1875.
    return R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fields": {"orthographicSize": 11.24}}, {"type": "GameCamera"}]},
  {"name": "Fridge", "transform": {"position": [0, 0]}, "children": [{"name": "FocusPoint", "components": [{"type": "FocusPoint"}]}]},
  {"name": "Sink", "transform": {"position": [20, 0]}, "children": [{"name": "FocusPoint", "components": [{"type": "FocusPoint"}]}]},
  {"name": "Stove", "transform": {"position": [40, 0]}, "children": [{"name": "FocusPoint", "components": [{"type": "FocusPoint"}]}]},
  {"name": "Plate", "transform": {"position": [60, 0]}, "children": [{"name": "FocusPoint", "components": [{"type": "FocusPoint"}]}]},
  {"name": "NavigationCamera", "transform": {"position": [30, 0, -10]},
   "components": [{"type": "Camera", "enabled": false, "fields": {"orthographicSize": 8}},
                  {"type": "ScreenCapture", "fields": {"scrollBarImage": "Canvas/NavigationBar/NavigationScrollRect/Scrollbar",
                                                        "textureWidth": 512, "textureHeight": 64}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}],
   "children": [
    {"name": "NavigationBar",
     "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                           "anchoredPosition": [0, 10], "sizeDelta": [800, 80]}},
      {"type": "NavigationBar", "fields": {
        "navigationScrollRect": "Canvas/NavigationBar/NavigationScrollRect",
        "navigationScrollView": "Canvas/NavigationBar/NavigationScrollRect",
        "focusPointList": [)" +
           std::string(focusPoints) + R"(]}}],
     "children": [
      {"name": "NavigationScrollRect",
       "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": "05717d", "raycastTarget": true}},
        {"type": "ScrollRect", "fields": {"content": "Canvas/NavigationBar/NavigationScrollRect/Content",
                                          "horizontal": true, "vertical": false, "movementType": "Clamped",
                                          "inertia": false,
                                          "horizontalScrollbar": "Canvas/NavigationBar/NavigationScrollRect/Scrollbar"}},
        {"type": "NavigationScrollRect"}],
       "children": [
        {"name": "Content", "components": [{"type": "RectTransform", "fields": {
           "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [2400, 0]}}]},
        {"name": "Scrollbar",
         "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"raycastTarget": false}},
          {"type": "Scrollbar", "fields": {"direction": "RightToLeft",
                                           "handleRect": "Canvas/NavigationBar/NavigationScrollRect/Scrollbar/Sliding Area/Handle"}}],
         "children": [
          {"name": "Sliding Area", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
           "children": [
            {"name": "Handle", "components": [
              {"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}},
              {"type": "Image", "fields": {"color": "ffffff59", "raycastTarget": false}}]}]}]}]}]}]}
]})";
}

// The quotes are part of the text because KitchenLayout inserts it into the JSON unchanged. Each
// path must name an object in that layout.
inline constexpr const char* kAllStations =
    R"("Fridge/FocusPoint", "Sink/FocusPoint", "Stove/FocusPoint", "Plate/FocusPoint")";

class NavigationTest : public ::testing::Test {
protected:
    // The strip's rectangle on the screen.
    static constexpr float kStripLeft = 240.0f, kStripWidth = 800.0f, kStripY = 50.0f;

    // The component types are registered before a test can load the layout, which refers to them
    // by their type names.
    NavigationTest() {
        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::RenderComponents::Register();
        engine::ui::UIComponents::Register();
        Game::Scripts::V2::InteractionComponents::Register();
        MenuComponents::Register();
        engine::Input::Install();
        // The strip is anchored to the bottom centre of the screen, so this size decides where it
        // lies: it starts at (1280 - 800) / 2 = 240 and its middle is 10 + 80 / 2 = 50 up. Change
        // the size or the layout and kStripLeft and kStripY must change too.
        engine::Device::SetScreen(1280, 720, 96.0f);
    }
    // The screen facts are static and outlive the fixture, so they are reset for whichever test
    // runs next in the process.
    ~NavigationTest() override { engine::Device::ResetFacts(); }

    void Open(std::string_view focusPoints = kAllStations) {
        world.LoadLayout("Kitchen", KitchenLayout(focusPoints));
        // The recorder is made before the frames are stepped, so a switch raised in those frames
        // is caught. The test of the opening state relies on that when it expects none.
        recorder = world.CreateWith<SwitchRecorder>("Recorder");
        world.StepFrames(2);
    }

    // Throws on a wrong path or a missing component, so the test fails with the path in its
    // message instead of going on with a null pointer.
    template <class T>
    static T& Get(std::string_view path) {
        engine::SceneObject* o = engine::ObjectPath::FindLoaded(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("nothing of that type at " + std::string(path));
        return *c;
    }
    static FocusPoint& Station(std::string_view name) {
        return Get<FocusPoint>(std::string(name) + "/FocusPoint");
    }
    // These accessors look the object up on each call and keep nothing, so they may be used before
    // and after frames are stepped, but not before Open.
    static NavigationBar& bar() { return Get<NavigationBar>("Canvas/NavigationBar"); }
    static engine::ui::ScrollRect& strip() {
        return Get<engine::ui::ScrollRect>("Canvas/NavigationBar/NavigationScrollRect");
    }
    static GameCamera& kitchenCamera() { return Get<GameCamera>("Main Camera"); }
    static float CameraX() { return Get<engine::Camera>("Main Camera").transform()->position().x; }
    // Turns a fraction of the strip's width into a screen point: 0.7 gives 240 + 800 * 0.7 = 800,
    // at height 50.
    static engine::Vector2 StripPoint(float fraction) {
        return {kStripLeft + kStripWidth * fraction, kStripY};
    }

    // One frame is enough for the click to raise its switch, but the camera is still on its way;
    // call Settle before checking where it arrives.
    void ClickStrip(float fraction) {
        engine::Input::SimulateClick(StripPoint(fraction));
        world.StepFrames(1);
    }
    // Wheel lines over the strip: negative scrolls towards the kitchen's right end.
    void ScrollStrip(float lines) {
        // The pointer is placed over the strip before the wheel turns, and both are handled in the
        // same frame.
        engine::Input::SimulatePointerMove(StripPoint(0.5f));
        engine::Input::SimulateScroll({0.0f, lines});
        world.StepFrames(1);
    }
    // Long enough for the camera to arrive and the strip to follow.
    void Settle() { world.StepSeconds(NavigationBar::kMoveSeconds + 0.1); }

    // Declared first, so it is built before the constructor's body runs and destroyed after `log`.
    test_support::TestWorld world;
    test_support::LogRecorder log;
    SwitchRecorder* recorder = nullptr;
};

}  // namespace nav_test
