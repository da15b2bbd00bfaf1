/*
 * Turns the page's pointer, wheel, key and text callbacks into InputEvents and pushes them onto
 * InputEventQueue in the order they come. Keys pass through WebInput::KeyName first, and those
 * without a name are dropped. Two pieces of state outlive a callback: the clipboard text, shared
 * by copy and paste, and the mouse buttons last reported, which wheel events borrow. In the other
 * direction, Install and the text entry methods forward clipboard writes and keyboard requests to
 * the page.
 */
#include "engine/backends/web/WebInput.h"

#include <emscripten.h>

#include <array>
#include <utility>

#include "engine/backends/web/WebJs.h"
#include "engine/input/InputEvents.h"

namespace engine {
namespace {

std::string& ClipboardText() {
    static std::string text;
    return text;
}

// Physical key codes and their engine names; several codes may share a name, as MetaLeft and
// OSLeft do. The array size must match the rows: a spare empty row would match an empty code and
// end KeyName before kNamedKeys is tried.
constexpr std::array<std::pair<std::string_view, std::string_view>, 38> kNamedCodes{{
    {"Enter", "Return"},
    {"NumpadEnter", "KeypadEnter"},
    {"Tab", "Tab"},
    {"Backspace", "Backspace"},
    {"Delete", "Delete"},
    {"Escape", "Escape"},
    {"Space", "Space"},
    {"Insert", "Insert"},
    {"ArrowLeft", "LeftArrow"},
    {"ArrowRight", "RightArrow"},
    {"ArrowUp", "UpArrow"},
    {"ArrowDown", "DownArrow"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "PageUp"},
    {"PageDown", "PageDown"},
    {"ShiftLeft", "LeftShift"},
    {"ShiftRight", "RightShift"},
    {"ControlLeft", "LeftControl"},
    {"ControlRight", "RightControl"},
    {"AltLeft", "LeftAlt"},
    {"AltRight", "RightAlt"},
    {"MetaLeft", "LeftCommand"},
    {"MetaRight", "RightCommand"},
    {"OSLeft", "LeftCommand"},
    {"OSRight", "RightCommand"},
    {"Minus", "Minus"},
    {"Equal", "Equals"},
    {"Comma", "Comma"},
    {"Period", "Period"},
    {"Slash", "Slash"},
    {"Semicolon", "Semicolon"},
    {"Quote", "Quote"},
    {"BracketLeft", "LeftBracket"},
    {"BracketRight", "RightBracket"},
    {"Backslash", "Backslash"},
    {"Backquote", "BackQuote"},
    {"IntlBackslash", "Backslash"},
}};

// Keys that phone keyboards report without a code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kNamedKeys{{
    {"Enter", "Return"},
    {"Backspace", "Backspace"},
    {"Delete", "Delete"},
    {"Tab", "Tab"},
    {"Escape", "Escape"},
    {"ArrowLeft", "LeftArrow"},
    {"ArrowRight", "RightArrow"},
    {"ArrowUp", "UpArrow"},
    {"ArrowDown", "DownArrow"},
    {"Home", "Home"},
    {"End", "End"},
    {" ", "Space"},
}};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One bit for each modifier: 1 shift, 2 control, 4 alt, 8 command. A value of 5 means shift and
// alt.
void Modifiers(InputEvent& e, int bits) {
    e.shift = (bits & 1) != 0;
    e.control = (bits & 2) != 0;
    e.alt = (bits & 4) != 0;
    e.command = (bits & 8) != 0;
}

// Mouse buttons held at the last mouse event. The wheel callback receives none, so it reads them
// here; touches leave the value unchanged.
int g_buttons = 0;

}  // namespace

std::string WebInput::KeyName(std::string_view code, std::string_view key) {
    // Letters come from the layout: code "KeyQ" with key "a" gives "A". Both cases give the same
    // name, so a key pressed as "a" and released as "A" under shift still matches.
    if (key.size() == 1) {
        char k = key[0];
        if (k >= 'a' && k <= 'z') return std::string(1, static_cast<char>(k - 'a' + 'A'));
        if (k >= 'A' && k <= 'Z') return std::string(key);
    }
    // Reached when the key is not a single Latin letter. A Cyrillic letter takes two bytes in
    // UTF-8, so such a layout falls back to the physical position and "KeyA" gives "A".
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return std::string(1, code[3]);
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && IsDigit(code[5]))
        return "Alpha" + std::string(1, code[5]);
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && IsDigit(code[6]))
        return "Keypad" + std::string(1, code[6]);
    // "F5" and "F12" pass. "F13" is out of range and "F1x" fails the digit check although stoi
    // reads 1 from it; both go on to the tables. Checking code[1] first keeps stoi from throwing
    // on text without a number.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && IsDigit(code[1])) {
        int n = std::stoi(std::string(code.substr(1)));
        if (n >= 1 && n <= 12 && (code.size() == 2 || IsDigit(code[2]))) return "F" + std::to_string(n);
    }
    for (auto& [c, name] : kNamedCodes)
        if (c == code) return std::string(name);
    // The key decides only when the code says nothing. A key with a real but unlisted code stays
    // unnamed, whatever its key value.
    if (code.empty() || code == "Unidentified")
        for (auto& [k, name] : kNamedKeys)
            if (k == key) return std::string(name);
    return {};
}

void WebInput::Install() {
    // Reading returns the local text at once, without asking the page. Writing updates that text
    // first and then hands it to the page, so a copy can be pasted in the game straight away.
    Clipboard::SetBackend([] { return ClipboardText(); },
                          [](const std::string& text) {
                              ClipboardText() = text;
                              velmora_clipboard_write(text.c_str());
                          });
}

void WebInput::BeginTextEntry(TextEntryKind kind) {
    // The enum's numbers go to the page as they are, so renumbering TextEntryKind would change
    // what the page receives.
    velmora_text_entry(static_cast<int>(kind));
}

void WebInput::EndTextEntry() {
    // -1 lies outside TextEntryKind and stands for no text entry.
    velmora_text_entry(-1);
}

}  // namespace engine

extern "C" {

// type: 0 down, 1 up, 2 move.
EMSCRIPTEN_KEEPALIVE void velmora_web_on_pointer(int type, float x, float y, int button, int buttons,
                                                 int touch, int modifiers) {
    using engine::InputEventType;
    engine::InputEvent e;
    e.position = {x, y};
    e.button = button;
    engine::Modifiers(e, modifiers);
    // Touches use pointer id 0 and button 0 whatever button the page reported, while the mouse
    // uses id -1. That keeps the two apart in the queue. Any type other than 0 or 1 counts as a
    // move.
    if (touch) {
        e.type = type == 0   ? InputEventType::TouchDown
                 : type == 1 ? InputEventType::TouchUp
                             : InputEventType::TouchMove;
        e.pointerId = 0;
        e.button = 0;
    } else {
        e.type = type == 0   ? InputEventType::PointerDown
                 : type == 1 ? InputEventType::PointerUp
                             : InputEventType::PointerMove;
        e.pointerId = -1;
        engine::g_buttons = buttons;
        e.buttons = buttons;
    }
    engine::InputEventQueue::Push(std::move(e));
}

EMSCRIPTEN_KEEPALIVE void velmora_web_on_scroll(float x, float y, float dx, float dy) {
    engine::InputEvent e;
    e.type = engine::InputEventType::Scroll;
    e.position = {x, y};
    e.scroll = {dx, dy};
    e.buttons = engine::g_buttons;
    engine::InputEventQueue::Push(std::move(e));
}

// Answers 1 when the key has a name (the page then keeps it from doing anything else).
EMSCRIPTEN_KEEPALIVE int velmora_web_on_key(int down, const char* code, const char* key, int repeat,
                                            int modifiers) {
    // A missing code or key is read as empty text, which KeyName accepts. The same naming serves
    // presses and releases.
    auto name = engine::WebInput::KeyName(code ? code : "", key ? key : "");
    if (name.empty()) return 0;
    engine::InputEvent e;
    e.type = down ? engine::InputEventType::KeyDown : engine::InputEventType::KeyUp;
    e.key = std::move(name);
    e.repeat = repeat != 0;
    engine::Modifiers(e, modifiers);
    engine::InputEventQueue::Push(std::move(e));
    return 1;
}

EMSCRIPTEN_KEEPALIVE void velmora_web_on_text(const char* text) {
    // Missing or empty text adds no event. Otherwise the whole string travels in one event,
    // however many characters it has.
    if (!text || !*text) return;
    engine::InputEvent e;
    e.type = engine::InputEventType::TextInput;
    e.text = text;
    engine::InputEventQueue::Push(std::move(e));
}

// A paste into the page: the text becomes the clipboard. After ctrl/command+V the game pastes
// it itself; a paste from a phone's menu has no key press, so it arrives as typed text.
EMSCRIPTEN_KEEPALIVE void velmora_web_on_paste(const char* text, int fromShortcut) {
    // The clipboard is set before any text event is queued, and a missing text empties it.
    engine::ClipboardText() = text ? text : "";
    if (!fromShortcut) velmora_web_on_text(text);
}
}
