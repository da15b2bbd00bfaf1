/*
 * Turns one SDL event at a time into at most one engine event. Translate picks the event kind and
 * fills it with the help of FromWindow, TouchId, Modifiers and KeyName. Between calls the object
 * remembers the held mouse buttons, the ids of fingers that are down and the scales from SetSizes.
 * SetSizes must therefore run before the first event and after each resize, or positions come out
 * in the wrong scale.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

namespace engine {

// The output is held to at least 1 pixel, and a window side of 0 gives scale 1 instead of a
// division by zero.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    outputWidth_ = std::max(outputWidth, 1);
    outputHeight_ = std::max(outputHeight, 1);
    scaleX_ = windowWidth > 0 ? static_cast<float>(outputWidth_) / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(outputHeight_) / static_cast<float>(windowHeight) : 1.0f;
}

// SDL counts y from the top and the engine from the bottom. With a 1280x720 window on a 2560x1440
// output, (100, 50) becomes (200, 1340).
Vector2 SdlInput::FromWindow(float x, float y) const {
    return {x * scaleX_, static_cast<float>(outputHeight_) - y * scaleY_};
}

// With fingers on ids 0 and 1, lifting the first frees 0, and the next finger gets it while the
// other keeps 1.
int SdlInput::TouchId(long long finger, bool down, bool up) {
    auto it = touches_.find(finger);
    int id;
    if (it != touches_.end()) {
        id = it->second;
    } else {
        // The lowest id no finger holds now.
        id = 0;
        // The map is ordered by finger, not by id, so after each clash the search starts over with
        // the next id. It ends because a finite number of ids is in use.
        for (bool taken = true; taken;) {
            taken = false;
            for (auto& [f, used] : touches_)
                if (used == id) {
                    taken = true;
                    ++id;
                    break;
                }
        }
        // A finger first seen by a move is remembered as well; one first seen by its release gets
        // an id for that event alone.
        if (down || !up) touches_[finger] = id;
    }
    // Erased after the id was read, so the release event still carries the finger's id.
    if (up) touches_.erase(finger);
    return id;
}

// The engine's order differs from SDL's, where middle comes before right. Other buttons give -1,
// and Translate drops them.
static int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Reads the modifier state SDL holds at the time of the call, not one stored in the event.
static void Modifiers(InputEvent& e) {
    SDL_Keymod m = SDL_GetModState();
    e.shift = (m & KMOD_SHIFT) != 0;
    e.control = (m & KMOD_CTRL) != 0;
    e.alt = (m & KMOD_ALT) != 0;
    e.command = (m & KMOD_GUI) != 0;
}

std::optional<InputEvent> SdlInput::Translate(const SDL_Event& ev) {
    InputEvent e;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as touch events; SDL's mouse copies of them would count twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            int b = ButtonIndex(ev.button.button);
            if (b < 0) return std::nullopt;
            bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // One bit per button: left and right held give 1 | 2 = 3, and releasing left leaves 2.
            // A press event includes its own button in the mask, a release event does not.
            buttons_ = down ? (buttons_ | (1 << b)) : (buttons_ & ~(1 << b));
            e.type = down ? InputEventType::PointerDown : InputEventType::PointerUp;
            e.button = b;
            e.buttons = buttons_;
            e.position = FromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            // Marks the mouse, since touch ids start at 0.
            e.pointerId = -1;
            Modifiers(e);
            return e;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            e.type = InputEventType::PointerMove;
            // Motion reports the mask kept from earlier button events.
            e.buttons = buttons_;
            e.position = FromWindow(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            e.pointerId = -1;
            return e;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // A flipped wheel reports reversed amounts, so the sign is turned back to give one
            // direction for both settings.
            float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.type = InputEventType::Scroll;
            e.scroll = {ev.wheel.preciseX * flip, ev.wheel.preciseY * flip};
            int x = 0, y = 0;
            // The position is taken from SDL's current mouse state, in window coordinates like the
            // other mouse events.
            SDL_GetMouseState(&x, &y);
            e.position = FromWindow(static_cast<float>(x), static_cast<float>(y));
            return e;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            bool down = ev.type == SDL_FINGERDOWN, up = ev.type == SDL_FINGERUP;
            e.type = down ? InputEventType::TouchDown
                     : up ? InputEventType::TouchUp
                          : InputEventType::TouchMove;
            e.pointerId = TouchId(static_cast<long long>(ev.tfinger.fingerId), down, up);
            // SDL gives touches as fractions from 0 to 1, so they are multiplied by the output
            // size without the window scale. A y of 0.25 on a 1440 high output becomes 1080.
            e.position = {ev.tfinger.x * static_cast<float>(outputWidth_),
                          (1.0f - ev.tfinger.y) * static_cast<float>(outputHeight_)};
            e.button = 0;
            return e;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            e.key = KeyName(ev.key.keysym.sym, ev.key.keysym.scancode);
            // Keys without a name produce no event, neither on press nor on release.
            if (e.key.empty()) return std::nullopt;
            e.type = ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            e.repeat = ev.key.repeat != 0;
            Modifiers(e);
            return e;
        }
        // Typed text comes as its own event besides the key events, so one key press can lead to
        // both.
        case SDL_TEXTINPUT:
            e.type = InputEventType::TextInput;
            e.text = ev.text.text;
            return e;
        default:
            return std::nullopt;
    }
}

// Letters and the number row go by keycode and so follow the keyboard layout; keypad digits go by
// scancode, the physical key. The number row gives "Alpha1" and the keypad "Keypad1", which keeps
// the two apart.
std::string SdlInput::KeyName(int key, int scancode) {
    // Letter keycodes are consecutive, so SDLK_c is 2 past SDLK_a and gives "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return "Alpha" + std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return "Keypad" + std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1)));
    // SDL places the keypad's 0 after its 9, so it falls outside the range above.
    if (scancode == SDL_SCANCODE_KP_0) return "Keypad0";
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
    switch (key) {
        case SDLK_RETURN:
            return "Return";
        case SDLK_KP_ENTER:
            return "KeypadEnter";
        case SDLK_TAB:
            return "Tab";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_DELETE:
            return "Delete";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_SPACE:
            return "Space";
        case SDLK_INSERT:
            return "Insert";
        case SDLK_LEFT:
            return "LeftArrow";
        case SDLK_RIGHT:
            return "RightArrow";
        case SDLK_UP:
            return "UpArrow";
        case SDLK_DOWN:
            return "DownArrow";
        case SDLK_HOME:
            return "Home";
        case SDLK_END:
            return "End";
        case SDLK_PAGEUP:
            return "PageUp";
        case SDLK_PAGEDOWN:
            return "PageDown";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        case SDLK_LCTRL:
            return "LeftControl";
        case SDLK_RCTRL:
            return "RightControl";
        case SDLK_LALT:
            return "LeftAlt";
        case SDLK_RALT:
            return "RightAlt";
        case SDLK_LGUI:
            return "LeftCommand";
        case SDLK_RGUI:
            return "RightCommand";
        case SDLK_MINUS:
            return "Minus";
        case SDLK_EQUALS:
            return "Equals";
        case SDLK_COMMA:
            return "Comma";
        case SDLK_PERIOD:
            return "Period";
        case SDLK_SLASH:
            return "Slash";
        case SDLK_SEMICOLON:
            return "Semicolon";
        case SDLK_QUOTE:
            return "Quote";
        case SDLK_LEFTBRACKET:
            return "LeftBracket";
        case SDLK_RIGHTBRACKET:
            return "RightBracket";
        case SDLK_BACKSLASH:
            return "Backslash";
        case SDLK_BACKQUOTE:
            return "BackQuote";
        // The empty name is what Translate tests for to drop the key.
        default:
            return {};
    }
}

}  // namespace engine
