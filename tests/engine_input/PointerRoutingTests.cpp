/*
 * Follows simulated mouse and touch input from screen pixels to the handlers that end up receiving
 * it. Most tests queue input, step a frame so that it is processed, and compare the full recorded
 * sequence, so an extra, missing or misplaced event fails. Two paths skip the queue: events
 * executed directly on an object, and raycasts that ask which object a point would hit. The last
 * test uses such raycasts to check how small objects get a larger touch area.
 */
#include "engine/input/ExecuteEvents.h"
#include "tests/engine_input/InputFixture.h"
#include "tests/support/LogRecorder.h"

using namespace engine;
using input_test::Draggable;
using input_test::events;
using input_test::Hoverable;
using input_test::InputFixture;
using input_test::Pressable;
using input_test::Undeclared;
using Seen = std::vector<std::string>;

namespace {

TEST_F(InputFixture, AClickReachesTheColliderUnderThePointerThroughTheMainCamera) {
    At<Pressable>("Chicken", {2, 1});
    At<Pressable>("Knife", {-3, 0});
    // The box around (2, 1) spans 1.5 to 2.5 by 0.5 to 1.5, so this point is off centre but
    // inside. It is pixel (615, 310).
    Input::SimulateClick(Screen({2.3f, 1.2f}));
    world.StepFrames(1);
    EXPECT_EQ(events, (Seen{"Chicken:down", "Chicken:up", "Chicken:click1"}));
    // Press and release arrived in the same frame, and the press must still be visible to code
    // that polls the button in that frame.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    events.clear();
    Input::SimulateClick(Screen({0, 3}));  // nothing there
    world.StepFrames(1);
    EXPECT_TRUE(events.empty());

    // Pressed on one object, released on another: no click.
    Input::SimulatePointerDown(Screen({2, 1}));
    // The release goes to the object that was pressed, not to the one now under the pointer, so
    // the knife sees nothing.
    Input::SimulatePointerUp(Screen({-3, 0}));
    world.StepFrames(1);
    EXPECT_EQ(events, (Seen{"Chicken:down", "Chicken:up"}));
}

TEST_F(InputFixture, RepeatedClicksCountUpAndOtherButtonsAreTheirOwnPointers) {
    At<Pressable>("Pan", {0, 0});
    Input::SimulateClick(Screen({0, 0}));
    world.StepFrames(1);
    // The same spot and button again one frame later continues the count, giving "click2".
    Input::SimulateClick(Screen({0, 0}));
    world.StepFrames(1);
    world.StepSeconds(0.5);
    // A different button after a half-second pause begins again at one.
    Input::SimulateClick(Screen({0, 0}), 1);
    world.StepFrames(1);
    EXPECT_EQ(events, (Seen{"Pan:down", "Pan:up", "Pan:click1", "Pan:down", "Pan:up", "Pan:click2",
                            "Pan:down", "Pan:up", "Pan:click1"}));
}

TEST_F(InputFixture, ATapIsAClickADragPastTheThresholdIsNot) {
    // A press handler on a drag handler (a button in a scroll view).
    auto* strip = At<Draggable>("Strip", {0, 0});
    // A child of the strip at the same place. It takes the press, while the drag goes to the
    // parent because the child declares no drag handler.
    At<Pressable>("Station", {0, 0}, strip->gameObject());
    Vector2 start = Screen({0, 0});

    Input::SimulatePointerDown(start);
    Input::SimulatePointerMove(start + Vector2{6, 0});  // less than 10 pixels: still a tap
    Input::SimulatePointerUp(start + Vector2{6, 0});
    world.StepFrames(1);
    EXPECT_EQ(events, (Seen{"Station:down", "Station:up", "Station:click1"}));

    events.clear();
    Input::SimulatePointerDown(start);
    world.StepFrames(1);
    // 15 pixels pass the threshold. The strip gets its begin, the station is released without a
    // click, and the first drag follows.
    Input::SimulatePointerMove(start + Vector2{15, 0});
    world.StepFrames(1);
    Input::SimulatePointerMove(start + Vector2{25, 0});
    // Released during a drag, the pointer gives the strip its end and causes no click on the
    // station.
    Input::SimulatePointerUp(start + Vector2{25, 0});
    world.StepFrames(1);
    EXPECT_EQ(events,
              (Seen{"Station:down", "Strip:begin", "Station:up", "Strip:drag", "Strip:drag", "Strip:end"}));
}

TEST_F(InputFixture, PressesBubbleToTheNearestDeclaredHandlerAndUndeclaredObjectsStillGetThem) {
    auto* button = At<Pressable>("Button", {0, 0});
    // The label has a collider but no handler. It is hit first, and the press has to climb to its
    // parent, the button.
    SceneObject* label = world.CreateObject("Label", button->gameObject());
    label->AddComponent<BoxCollider2D>();
    label->transform()->SetPosition({0, 0, -1});  // in front of the button
    At<Undeclared>("Radio", {4, 0});

    Input::SimulateClick(Screen({0, 0}));
    // Two clicks at different places are queued for one frame and must be handled in the order
    // they were made.
    Input::SimulateClick(Screen({4, 0}));
    world.StepFrames(1);
    EXPECT_EQ(events, (Seen{"Button:down", "Button:up", "Button:click1", "Radio:down", "Radio:click"}));
}

TEST_F(InputFixture, AnEventCanBeForwardedToAnotherObject) {
    auto* top = At<Pressable>("Knife", {0, 0});
    auto* below = At<Pressable>("Board", {0, 0});
    PointerEventData data;
    // The data names the knife as the pressed object, yet the event goes to the object passed to
    // Execute. The result tells whether a handler took it.
    data.pointerPress = top->gameObject();
    EXPECT_TRUE(ExecuteEvents::Execute(below->gameObject(), data, EventKind::PointerDown));
    // The board has press handlers only, so a drag event finds no taker and leaves no record.
    EXPECT_FALSE(ExecuteEvents::Execute(below->gameObject(), data, EventKind::BeginDrag));
    EXPECT_EQ(events, (Seen{"Board:down"}));

    below->SetEnabled(false);  // disabled components get nothing
    EXPECT_FALSE(ExecuteEvents::Execute(below->gameObject(), data, EventKind::PointerDown));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(InputFixture, TheMouseEntersAndLeavesWhatItHovers) {
    At<Hoverable>("Fridge", {0, 0});
    // Starts away from the fridge, so that the next move is a real entry.
    Input::SimulatePointerMove(Screen({5, 3}));
    world.StepFrames(1);
    Input::SimulatePointerMove(Screen({0, 0}));
    world.StepFrames(1);
    // A move of 10 pixels within the box must not cause a second enter.
    Input::SimulatePointerMove(Screen({0.2f, 0}));
    world.StepFrames(1);
    Input::SimulatePointerMove(Screen({5, 3}));
    world.StepFrames(1);
    EXPECT_EQ(events, (Seen{"Fridge:enter", "Fridge:exit"}));
}

TEST_F(InputFixture, TouchesArePointersOfTheirOwn) {
    At<Pressable>("Left", {-4, 0});
    At<Pressable>("Right", {4, 0});
    Input::SimulateTouchDown(0, Screen({-4, 0}));
    Input::SimulateTouchDown(1, Screen({4, 0}));
    // The second finger lifts first. Each touch remembers its own press, so both give a click with
    // count one, in the order of release.
    Input::SimulateTouchUp(1, Screen({4, 0}));
    Input::SimulateTouchUp(0, Screen({-4, 0}));
    world.StepFrames(1);
    EXPECT_EQ(events,
              (Seen{"Left:down", "Right:down", "Right:up", "Right:click1", "Left:up", "Left:click1"}));
}

TEST_F(InputFixture, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    test_support::LogRecorder log;
    SceneObject* o = world.CreateObject("Sink");
    o->AddComponent<BoxCollider2D>();
    // Two handlers sit on one object and the first one throws. The second must still get the
    // press, and the first must still get the later up and click.
    o->AddComponent<Pressable>()->throwOnDown = true;
    o->AddComponent<Pressable>();
    Input::SimulateClick(Screen({0, 0}));
    world.StepFrames(1);
    EXPECT_EQ(events, (Seen{"Sink:down", "Sink:down", "Sink:up", "Sink:up", "Sink:click1", "Sink:click1"}));
    EXPECT_TRUE(log.Contains(LogSeverity::Error, "PointerDown handler of \"Sink\""));
}

}  // namespace

namespace {

// A knife of 30 × 10 px lying on a worktop, and a small sink with a board in it: the knife takes the
// taps within 44 × 44 CSS px of its centre where only the large worktop is, the sink keeps its own.
TEST_F(InputFixture, ASmallObjectTakesTheTapsWithinItsMinimumTouchTarget) {
    struct Case {
        const char* what;
        Vector2 world;
        float dpi;
        float minimumCss;
        const char* expected;  // "" for nothing
    };
    auto sized = [&](const std::string& name, Vector2 at, Vector2 size, float z) {
        Pressable* p = At<Pressable>(name, at);
        // At puts the object at z 0, so the position is set again with the depth. A smaller z lies
        // in front.
        p->transform()->SetPosition({at.x, at.y, z});
        p->GetComponent<BoxCollider2D>()->size = size;
    };
    sized("Worktop", {0, 0}, {4, 2}, 0);
    sized("Knife", {0, 0}, {0.6f, 0.2f}, -1);
    // At 50 pixels per unit the sink is 40 x 15 pixels and the board in it 10 x 10, both smaller
    // than 44 in each direction.
    sized("Sink", {6, 0}, {0.8f, 0.3f}, 0);
    sized("Board", {6.2f, 0}, {0.2f, 0.2f}, -1);
    // At 96 dpi a 44-pixel target reaches 22 pixels from the centre, so the knife takes a tap 15
    // pixels away but not one 30 away. At 192 dpi the reach doubles to 44 screen pixels and 30
    // falls inside. The point (5.8, 0) is 20 pixels from the board's centre, yet the small sink
    // directly under it wins.
    for (const Case& c : std::vector<Case>{
             {"on the knife", {0.1f, 0}, 96, 44, "Knife"},
             {"15 px above it", {0, 0.3f}, 96, 44, "Knife"},
             {"30 px above it", {0, 0.6f}, 96, 44, "Worktop"},
             {"15 px above it, near misses off", {0, 0.3f}, 96, 0, "Worktop"},
             {"30 px above it on a 2x screen", {0, 0.6f}, 192, 44, "Knife"},
             {"on the sink beside the board", {5.8f, 0}, 96, 44, "Sink"},
             {"on the board", {6.2f, 0}, 96, 44, "Board"},
             {"beside the sink and the board", {6.2f, 0.35f}, 96, 44, "Board"},
             {"far from everything", {9, 4}, 96, 44, ""},
         }) {
        SCOPED_TRACE(c.what);
        Device::SetScreen(1000, 500, c.dpi);
        // Both settings are static and carry over from row to row, so every row sets them before
        // its raycast.
        EventSystem::worldRaycaster().minimumTargetCssPixels = c.minimumCss;
        const auto hits = EventSystem::RaycastAll(Screen(c.world));
        EXPECT_EQ(hits.empty() ? std::string() : hits.front().gameObject->name(), c.expected);
    }
}

}  // namespace
