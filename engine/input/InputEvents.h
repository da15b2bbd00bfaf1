#pragma once
// Raw input as the backends hand it over: one queue of engine-neutral events, filled by the
// backend's event pump before each frame and drained by the input system in the Input phase.
// The clipboard lives here too, because the input field's paste is the only thing that reads it.
//
// Positions are screen pixels of the drawable surface, origin at the bottom left (the same
// space as camera screen points and PointerEventData::position).
//
// Key names (`InputEvent::key`) are KeyCode-style names:
//   "A".."Z", "Alpha0".."Alpha9", "Keypad0".."Keypad9", "F1".."F12",
//   "Return", "KeypadEnter", "Tab", "Backspace", "Delete", "Escape", "Space", "Insert",
//   "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Home", "End", "PageUp", "PageDown",
//   "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
//   "LeftCommand", "RightCommand", "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon",
//   "Quote", "LeftBracket", "RightBracket", "Backslash", "BackQuote".
// Keys without a name here are not reported. Typed characters come as TextInput events (UTF-8),
// separately from the key presses that made them.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

enum class InputEventType {
    PointerDown,  // mouse button pressed (button, position)
    PointerUp,    // mouse button released
    PointerMove,  // mouse moved (buttons held in `buttons`)
    TouchDown,    // a finger touched (pointerId 0 and up, position)
    TouchUp,
    TouchMove,
    Scroll,   // wheel or two-finger scroll (`scroll`, in lines; +y is away from the user)
    KeyDown,  // `key` pressed (`repeat` for auto-repeat)
    KeyUp,
    TextInput,  // `text` typed (UTF-8)
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vector2 position;
    // 0 left, 1 right, 2 middle: the values of PointerEventData::InputButton.
    int button = 0;
    // Bit i set while button i is held (pointer events).
    int buttons = 0;
    // -1 for the mouse; 0 and up for touches, stable while the finger is down.
    int pointerId = -1;
    Vector2 scroll;
    std::string key;
    bool repeat = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool command = false;
    std::string text;
};

class InputEventQueue {
public:
    // Without an input system nobody drains the queue: keep the newest events only.
    static constexpr std::size_t kCapacity = 1024;

    static void Push(InputEvent event) {
        auto& q = Events();
        if (q.size() >= kCapacity) q.erase(q.begin());
        q.push_back(std::move(event));
    }
    // Everything queued since the last drain, oldest first.
    static std::vector<InputEvent> Drain() {
        std::vector<InputEvent> out;
        out.swap(Events());
        return out;
    }
    static const std::vector<InputEvent>& Pending() { return Events(); }
    static void Clear() { Events().clear(); }

private:
    static std::vector<InputEvent>& Events() {
        static std::vector<InputEvent> events;
        return events;
    }
};

// The system clipboard through the backend; headless keeps the text in memory.
class Clipboard {
public:
    using Getter = std::function<std::string()>;
    using Setter = std::function<void(const std::string&)>;

    static std::string GetText() {
        auto& s = State();
        return s.get ? s.get() : s.memory;
    }
    static void SetText(const std::string& text) {
        auto& s = State();
        if (s.set)
            s.set(text);
        else
            s.memory = text;
    }
    // A backend installs its clipboard; empty functions go back to the in-memory one.
    static void SetBackend(Getter get, Setter set) {
        auto& s = State();
        s.get = std::move(get);
        s.set = std::move(set);
    }

private:
    struct Data {
        Getter get;
        Setter set;
        std::string memory;
    };
    static Data& State() {
        static Data data;
        return data;
    }
};

}  // namespace engine
