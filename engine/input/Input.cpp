/*
 * Turns queued input events into per-frame state that the game polls, and forwards pointer, touch
 * and scroll events to EventSystem along the way. Update is the whole step: it clears what
 * belonged to the previous frame, lets the trace feed add events, drains InputEventQueue, passes
 * each event to Handle and ends with EventSystem::FinishFrame. The state sits in the single State
 * behind S(), which the getters read directly, so they answer for the events handled so far. The
 * Simulate functions only push onto the queue, so they show no effect until the next drain.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <climits>
#include <set>

#include "engine/async/FrameLoop.h"
#include "engine/input/EventSystem.h"

namespace engine {
namespace {

// Outside the range of real pointer ids: fingers count from 0 up and -1 is the mouse.
constexpr int kNoTouch = INT_MIN;

struct TouchState {
    int id = 0;
    Vector2 position;
    Vector2 delta;
    TouchPhase phase = TouchPhase::Began;
};

struct State {
    // std::less<> lets contains() look up a string_view without building a std::string for each
    // query.
    std::set<std::string, std::less<>> held, down, up;
    std::string text;
    std::vector<InputEvent> frameEvents;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mousePosition;
    bool mousePresent = false;
    Vector2 scroll;
    std::vector<TouchState> touches;
    int primaryTouch = kNoTouch;
    int frameCallback = 0;
    std::function<void()> traceFeed;
    Input::DrainObserver traceDrained;
};

State& S() {
    static State state;
    // A fresh frame loop (a new test world) starts with no key, button, touch or queued event.
    static const int resetHook = FrameLoop::OnReset([] { Input::Reset(); });
    (void)resetHook;
    return state;
}

// Guards the three-element button arrays: events with another button number skip them, and the
// getters answer false for it.
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}

TouchState* FindTouch(int id) {
    for (auto& t : S().touches)
        if (t.id == id) return &t;
    return nullptr;
}

bool Held(std::string_view a, std::string_view b) {
    return S().held.contains(a) || S().held.contains(b);
}

// Updates the state first and routes second, so a handler that reads Input during routing sees
// this event applied, but not the later ones of the same frame.
void Handle(InputEvent e) {
    auto& s = S();
    // Modifiers as they stand at this event, whether the backend set them or the event is scripted.
    e.shift = e.shift || Held("LeftShift", "RightShift");
    // Held still shows the keys from before this event, because the switch below has not run. A
    // scripted LeftShift press therefore carries shift false, and its release carries shift true.
    e.control = e.control || Held("LeftControl", "RightControl");
    e.alt = e.alt || Held("LeftAlt", "RightAlt");
    e.command = e.command || Held("LeftCommand", "RightCommand");
    switch (e.type) {
        case InputEventType::KeyDown:
            // An auto-repeat arrives while the key is already held, so it does not count as a new
            // press; it still reaches frameEvents below.
            if (!s.held.contains(e.key)) {
                s.down.insert(e.key);
                s.held.insert(e.key);
            }
            break;
        case InputEventType::KeyUp:
            s.held.erase(e.key);
            s.up.insert(e.key);
            break;
        case InputEventType::TextInput:
            s.text += e.text;
            break;
        case InputEventType::PointerDown:
            if (ValidButton(e.button)) s.mouseHeld[e.button] = s.mouseDown[e.button] = true;
            s.mousePosition = e.position;
            s.mousePresent = true;
            break;
        case InputEventType::PointerUp:
            if (ValidButton(e.button)) {
                s.mouseHeld[e.button] = false;
                s.mouseUp[e.button] = true;
            }
            s.mousePosition = e.position;
            s.mousePresent = true;
            break;
        case InputEventType::PointerMove:
            s.mousePosition = e.position;
            s.mousePresent = true;
            break;
        case InputEventType::TouchDown: {
            TouchState* t = FindTouch(e.pointerId);
            // A finger id that is still listed, for example lifted earlier in this frame, reuses
            // its entry, so an id appears at most once in touches.
            if (!t) {
                s.touches.push_back({e.pointerId, e.position, {}, TouchPhase::Began});
            } else {
                *t = {e.pointerId, e.position, {}, TouchPhase::Began};
            }
            // Only a touch that goes down while there is no primary becomes the primary. If
            // fingers 0 and 1 are down and 0 lifts, finger 1 is not promoted; the next TouchDown
            // takes the role.
            if (s.primaryTouch == kNoTouch) {
                s.primaryTouch = e.pointerId;
                s.mouseHeld[0] = s.mouseDown[0] = true;
                s.mousePosition = e.position;
            }
            break;
        }
        case InputEventType::TouchMove:
            if (TouchState* t = FindTouch(e.pointerId)) {
                // Deltas add up over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 =
                // 10.
                t->delta += e.position - t->position;
                t->position = e.position;
                // A finger that landed in this frame keeps Began even if it also moved, so polling
                // code does not miss the start of the touch.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            if (e.pointerId == s.primaryTouch) s.mousePosition = e.position;
            break;
        case InputEventType::TouchUp:
            if (TouchState* t = FindTouch(e.pointerId)) {
                t->delta += e.position - t->position;
                t->position = e.position;
                // The entry stays listed as Ended so the game can read it in this frame; the next
                // Update erases it.
                t->phase = TouchPhase::Ended;
            }
            if (e.pointerId == s.primaryTouch) {
                s.primaryTouch = kNoTouch;
                s.mouseHeld[0] = false;
                s.mouseUp[0] = true;
                s.mousePosition = e.position;
            }
            break;
        case InputEventType::Scroll:
            s.scroll += e.scroll;
            break;
    }
    s.frameEvents.push_back(e);
    switch (e.type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerUp:
        case InputEventType::PointerMove:
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::Scroll:
            // The handler gets a reference into frameEvents, so nothing may grow or clear that
            // vector during the call. Scripted input is no problem, as it goes to InputEventQueue
            // instead.
            EventSystem::HandlePointerEvent(s.frameEvents.back());
            break;
        default:
            break;
    }
}

void Queue(InputEvent e) {
    InputEventQueue::Push(std::move(e));
}

}  // namespace

void Input::Install() {
    auto& s = S();
    // Removing the earlier callback first keeps a repeated Install from running the step twice per
    // frame; 0 means none is registered.
    if (s.frameCallback) FrameLoop::Remove(s.frameCallback);
    s.frameCallback = FrameLoop::Add(FramePhase::Input, [] { Update(); });
}

void Input::Uninstall() {
    auto& s = S();
    if (s.frameCallback) FrameLoop::Remove(s.frameCallback);
    s.frameCallback = 0;
}

void Input::Update() {
    auto& s = S();
    s.down.clear();
    s.up.clear();
    s.text.clear();
    s.frameEvents.clear();
    s.mouseDown = {};
    s.mouseUp = {};
    s.scroll = {};
    std::erase_if(s.touches, [](const TouchState& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    // A handler may queue scripted input: that waits for the next frame.
    if (s.traceFeed) s.traceFeed();
    auto events = InputEventQueue::Drain();
    // Must come before the loop, which moves the events out of the vector. The observer sees them
    // without the modifiers that Handle fills in.
    if (s.traceDrained && !events.empty()) s.traceDrained(events);
    for (auto& e : events) Handle(std::move(e));
    EventSystem::FinishFrame();
}

void Input::SetTraceHooks(std::function<void()> feed, DrainObserver drained) {
    S().traceFeed = std::move(feed);
    S().traceDrained = std::move(drained);
}

void Input::Reset() {
    // The callback id and trace hooks outlive the wipe: without the id, Uninstall could no longer
    // remove the registered step.
    int callback = S().frameCallback;
    auto feed = std::move(S().traceFeed);
    auto drained = std::move(S().traceDrained);
    S() = State{};
    S().frameCallback = callback;
    S().traceFeed = std::move(feed);
    S().traceDrained = std::move(drained);
    InputEventQueue::Clear();
    EventSystem::Reset();
}

bool Input::GetKey(std::string_view key) {
    return S().held.contains(key);
}
bool Input::GetKeyDown(std::string_view key) {
    return S().down.contains(key);
}
bool Input::GetKeyUp(std::string_view key) {
    return S().up.contains(key);
}
// Mouse buttons count as keys here, and so does the primary finger through button 0.
bool Input::anyKey() {
    return !S().held.empty() ||
           std::any_of(S().mouseHeld.begin(), S().mouseHeld.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
    return !S().down.empty() ||
           std::any_of(S().mouseDown.begin(), S().mouseDown.end(), [](bool b) { return b; });
}
bool Input::shift() {
    return Held("LeftShift", "RightShift");
}
// Command counts as Control here, while InputEvent keeps control and command as separate flags.
bool Input::control() {
    return Held("LeftControl", "RightControl") || Held("LeftCommand", "RightCommand");
}
// Refers to live state that the next Update clears; copy the text to keep it longer.
const std::string& Input::inputString() {
    return S().text;
}
const std::vector<InputEvent>& Input::frameEvents() {
    return S().frameEvents;
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().mouseUp[button];
}
Vector2 Input::mousePosition() {
    return S().mousePosition;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}
bool Input::mousePresent() {
    return S().mousePresent;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    // The index is a position in the list, not a finger id, and can shift once ended touches are
    // erased. Out of range gives a default Touch with finger 0 and phase Began, so check
    // touchCount first.
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    const TouchState& ts = t[static_cast<std::size_t>(index)];
    return {ts.id, ts.position, ts.delta, ts.phase};
}

void Input::SimulatePointerDown(Vector2 p, int button) {
    InputEvent e;
    e.type = InputEventType::PointerDown;
    e.position = p;
    e.button = button;
    Queue(e);
}

void Input::SimulatePointerUp(Vector2 p, int button) {
    InputEvent e;
    e.type = InputEventType::PointerUp;
    e.position = p;
    e.button = button;
    Queue(e);
}

void Input::SimulatePointerMove(Vector2 p) {
    InputEvent e;
    e.type = InputEventType::PointerMove;
    e.position = p;
    Queue(e);
}

// When one Update drains both events, GetMouseButtonDown and GetMouseButtonUp are both true in
// that frame and GetMouseButton is false.
void Input::SimulateClick(Vector2 p, int button) {
    SimulatePointerDown(p, button);
    SimulatePointerUp(p, button);
}

void Input::SimulateTouchDown(int fingerId, Vector2 p) {
    InputEvent e;
    e.type = InputEventType::TouchDown;
    e.position = p;
    e.pointerId = fingerId;
    Queue(e);
}

void Input::SimulateTouchMove(int fingerId, Vector2 p) {
    InputEvent e;
    e.type = InputEventType::TouchMove;
    e.position = p;
    e.pointerId = fingerId;
    Queue(e);
}

void Input::SimulateTouchUp(int fingerId, Vector2 p) {
    InputEvent e;
    e.type = InputEventType::TouchUp;
    e.position = p;
    e.pointerId = fingerId;
    Queue(e);
}

void Input::SimulateScroll(Vector2 delta) {
    InputEvent e;
    e.type = InputEventType::Scroll;
    // The position is taken when the scroll is queued, not when it is handled: with the mouse at
    // (0, 0), a move to (50, 50) still waiting in the queue leaves the scroll at (0, 0).
    e.position = S().mousePosition;
    e.scroll = delta;
    Queue(e);
}

void Input::SimulateKeyDown(std::string_view key, bool repeat) {
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = std::string(key);
    e.repeat = repeat;
    Queue(e);
}

void Input::SimulateKeyUp(std::string_view key) {
    InputEvent e;
    e.type = InputEventType::KeyUp;
    e.key = std::string(key);
    Queue(e);
}

void Input::SimulateKeyPress(std::string_view key) {
    SimulateKeyDown(key);
    SimulateKeyUp(key);
}

// Queues typed characters only; no key goes down or up, so GetKeyDown stays unaffected.
void Input::SimulateText(std::string_view text) {
    InputEvent e;
    e.type = InputEventType::TextInput;
    e.text = std::string(text);
    Queue(e);
}

}  // namespace engine
