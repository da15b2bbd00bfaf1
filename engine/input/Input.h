#pragma once
// Input: what the keyboard, mouse and touch screen did, as the game reads it during a frame, and
// scripted input for tests and bots.
//
// Each frame's Input phase drains the backend's event queue (InputEventQueue) in order: it updates
// the state below and hands pointer events to the EventSystem, which routes them to what is under
// the pointer. "Down" and "Up" mean "in this frame"; a key pressed and released within one frame is
// down and up in that frame, and not held.
//
// The mouse is the primary pointer; on a touch screen the first finger down also acts as mouse
// button 0 (GetMouseButtonDown(0), mousePosition), so code written for the mouse works with touch.
// Backends must not also send the mouse events their platform makes up from touches.
//
// Scripted input feeds the same queue the backend feeds and takes effect at the next Input phase:
//
//     Input::SimulatePointerDown({120, 80});
//     world.Tick();                              // the press is routed in this frame
//     Input::SimulatePointerUp({120, 80});
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/scene/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Adds the input step to the frame loop's Input phase (again after FrameLoop::Reset).
    static void Install();
    static void Uninstall();
    // Runs one input step now (what the Input phase runs).
    static void Update();
    // Forgets every key, button, touch and queued event (tests).
    static void Reset();
    // Input traces: `feed` runs in each input step just before the queue is drained (a replay
    // queues the frame's recorded events there), `drained` is shown every event drained, in
    // order, before it is handled. Empty functions remove them.
    using DrainObserver = std::function<void(const std::vector<InputEvent>&)>;
    static void SetTraceHooks(std::function<void()> feed, DrainObserver drained);

    // Keys by the names listed in InputEvents.h ("A", "Return", "LeftShift", ...).
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    static bool anyKey();
    static bool anyKeyDown();
    // Shift, Control (or Command) held.
    static bool shift();
    static bool control();
    // The text typed in this frame (UTF-8).
    static const std::string& inputString();
    // Every event handled in this frame, in order (key repeats included): for text editing.
    static const std::vector<InputEvent>& frameEvents();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom left.
    static Vector2 mousePosition();
    // Scrolled in this frame (lines).
    static Vector2 mouseScrollDelta();
    // A mouse event has been seen (the pointer hovers somewhere).
    static bool mousePresent();

    // Fingers touching now or lifted in this frame.
    static int touchCount();
    static Touch GetTouch(int index);

    // Scripted input: queued like the backend's events.
    static void SimulatePointerDown(Vector2 screenPosition, int button = 0);
    static void SimulatePointerUp(Vector2 screenPosition, int button = 0);
    static void SimulatePointerMove(Vector2 screenPosition);
    // Down and up at the same place, routed in one frame: a click.
    static void SimulateClick(Vector2 screenPosition, int button = 0);
    static void SimulateTouchDown(int fingerId, Vector2 screenPosition);
    static void SimulateTouchMove(int fingerId, Vector2 screenPosition);
    static void SimulateTouchUp(int fingerId, Vector2 screenPosition);
    static void SimulateScroll(Vector2 delta);
    static void SimulateKeyDown(std::string_view key, bool repeat = false);
    static void SimulateKeyUp(std::string_view key);
    // Down and up in one frame.
    static void SimulateKeyPress(std::string_view key);
    static void SimulateText(std::string_view text);
};

}  // namespace engine
