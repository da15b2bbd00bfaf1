// The request to turn the phone over the kitchen: only on a touch screen held upright, opaque to
// the pointer, localized, and its button asks the browser for the whole screen held sideways.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "menus/TurnPhoneScreen.h"
#include "tests/menus/StartMenuFixture.h"

namespace menus_test {
namespace {

TEST_F(StartMenuTest, OnlyATouchScreenHeldUprightIsAskedToTurnAndItsButtonAsksForLandscape) {
    engine::SceneObject* o = engine::SceneObject::Create("Turn Phone Canvas");
    o->AddComponent<engine::ui::RectTransform>();
    o->AddComponent<engine::ui::Canvas>()->SetSortingOrder(500);
    auto* screen = o->AddComponent<TurnPhoneScreen>();
    struct Case {
        const char* what;
        bool touch;
        int width, height;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{
             {"a phone held upright", true, 390, 844, true},
             {"a phone held sideways", true, 844, 390, false},
             {"a tall desktop window", false, 390, 844, false},
             {"upright again", true, 390, 844, true},
         }) {
        SCOPED_TRACE(c.what);
        engine::Device::SetTouchSupported(c.touch);
        engine::Device::SetScreen(c.width, c.height, 96.0f);
        world.StepFrames(2);
        EXPECT_EQ(screen->shown(), c.shown);
    }
    EXPECT_EQ(Object("Turn Phone Canvas/Turn Phone Panel/Message").GetComponent<engine::ui::Text>()->text(),
              "Turn your phone sideways to play");
    bool asked = false;
    engine::Application::SetLandscapeRequester([&] { return asked = true; });
    Click("Turn Phone Canvas/Turn Phone Panel/Full Screen Button");
    EXPECT_TRUE(asked);
    EXPECT_EQ(engine::Application::LandscapeRequestCount(), 1);
    engine::Application::SetLandscapeRequester(nullptr);
}

}  // namespace
}  // namespace menus_test
