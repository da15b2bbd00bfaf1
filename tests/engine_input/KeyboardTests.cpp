/*
 * Checks the input state that code polls: keys, typed text, and touches with the mouse they stand
 * in for. Each test simulates events, steps the world one frame, and reads the result through
 * Input's static getters. Down, up and text last for a single stepped frame, so the number of
 * steps between two checks matters.
 */
#include "tests/engine_input/InputFixture.h"

using namespace engine;
using input_test::InputFixture;

namespace {

TEST_F(InputFixture, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Input::SimulateKeyDown("A");
    world.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown("A"));
    EXPECT_TRUE(Input::GetKey("A"));
    EXPECT_TRUE(Input::anyKeyDown());

    Input::SimulateKeyDown("A", true);  // auto-repeat is not a new press
    world.StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown("A"));
    EXPECT_TRUE(Input::GetKey("A"));

    Input::SimulateKeyUp("A");
    world.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp("A"));
    EXPECT_FALSE(Input::GetKey("A"));
    // A frame without new events is what ends the "up" state.
    world.StepFrames(1);
    EXPECT_FALSE(Input::GetKeyUp("A"));
    EXPECT_FALSE(Input::anyKey());

    // Pressed and released within one frame: down and up in it, never held.
    Input::SimulateKeyPress("Return");
    world.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown("Return"));
    EXPECT_TRUE(Input::GetKeyUp("Return"));
    // GetKey gives the state after all of the frame's events, so it is false although both edges
    // are reported.
    EXPECT_FALSE(Input::GetKey("Return"));
}

TEST_F(InputFixture, TextAndModifiersBelongToTheFrameTheyCameIn) {
    Input::SimulateKeyDown("LeftShift");
    Input::SimulateText("Hé");
    Input::SimulateKeyDown("Tab");
    world.StepFrames(1);
    EXPECT_EQ(Input::inputString(), "Hé");
    EXPECT_TRUE(Input::shift());
    // Scripted events carry the modifiers held when they are handled.
    ASSERT_EQ(Input::frameEvents().size(), 3u);
    // Index 2 is the Tab press, handled after LeftShift went down. The size assertion before it
    // keeps the index in range.
    EXPECT_TRUE(Input::frameEvents()[2].shift);
    world.StepFrames(1);
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_TRUE(Input::frameEvents().empty());
}

TEST_F(InputFixture, TheFirstFingerActsAsTheMouse) {
    Input::SimulateTouchDown(0, {100, 50});
    Input::SimulateTouchDown(1, {300, 60});
    world.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The second finger went down later at (300, 60) and must not move the mouse.
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 50));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Input::SimulateTouchMove(0, {110, 50});
    Input::SimulateTouchUp(1, {300, 60});
    world.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(110, 50));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the old: 110 - 100 = 10 across and 50 - 50 = 0 up.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    // A lifted finger stays in the list for the frame of its release, so index 1 is still valid
    // here.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    Input::SimulateTouchUp(0, {110, 50});
    world.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Finger 1 was lifted a frame earlier and has left the list, so only finger 0 counts.
    EXPECT_EQ(Input::touchCount(), 1);  // lifted in this frame
    world.StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
