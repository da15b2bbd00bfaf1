/*
 * Feeds hand-made SDL events to SdlInput and checks the engine events that come out, with no
 * window or device involved. Positions change from SDL's top-left origin to output pixels from the
 * bottom left, using the sizes given to SetSizes, so that call comes before any pointer or touch
 * event. The translator keeps state between events, such as which finger holds which id, so the
 * order of the events in a test matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/SdlInput.h"

using namespace engine;

namespace {

// The which argument tells a real mouse (0 here) from the copies SDL makes of touches, which carry
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse, so x and y are floats here.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(SdlInput, PointerPositionsAreOutputPixelsFromTheBottomLeft) {
    SdlInput input;
    input.SetSizes(640, 360, 1280, 720);  // a high-density window: two pixels per window unit
    auto down = input.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEventType::PointerDown);
    // x is 10 * 2 = 20. y is scaled and then flipped: 720 - 20 * 2 = 680.
    EXPECT_EQ(down->position, Vector2(20, 680));
    EXPECT_EQ(down->button, 0);
    // The mouse has the id -1, which keeps it apart from touches, whose ids start at 0.
    EXPECT_EQ(down->pointerId, -1);
    EXPECT_EQ(down->buttons, 1);
    auto right = input.Translate(MouseButton(SDL_MOUSEBUTTONUP, 0, 360, SDL_BUTTON_RIGHT));
    ASSERT_TRUE(right);
    // Engine button numbers differ from SDL's: left is 0 and right is 1. The y of 360 is the
    // bottom edge of the window, so it becomes 720 - 720 = 0.
    EXPECT_EQ(right->button, 1);
    EXPECT_EQ(right->position, Vector2(0, 0));

    // SDL's mouse copies of touches are dropped: the touch events stand for them.
    EXPECT_FALSE(input.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));

    auto touch = input.Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->type, InputEventType::TouchDown);
    // Fractions are taken of the output size: 0.5 * 1280 = 640, and (1 - 0.25) * 720 = 540.
    EXPECT_EQ(touch->position, Vector2(640, 540));
}

TEST(SdlInput, TouchesGetSmallIdsThatStayWhileTheFingerIsDown) {
    SdlInput input;
    input.SetSizes(100, 100, 100, 100);
    struct Step {
        Uint32 type;
        SDL_FingerID finger;
        int expectedId;
    };
    // A new finger takes the lowest free id, whatever its SDL id is. Finger 901 gets 0 and 555
    // gets 1; once 901 is lifted, 42 takes 0 while 555 keeps 1. The up event itself still reports
    // the old id, so an id is freed only after its last event is made.
    for (const Step& s : std::vector<Step>{
             {SDL_FINGERDOWN, 901, 0},
             {SDL_FINGERDOWN, 555, 1},
             {SDL_FINGERMOTION, 901, 0},
             {SDL_FINGERUP, 901, 0},
             {SDL_FINGERDOWN, 42, 0},  // the freed id comes back
             {SDL_FINGERMOTION, 555, 1},
             {SDL_FINGERUP, 555, 1},
             {SDL_FINGERUP, 42, 0},
         }) {
        auto e = input.Translate(Finger(s.type, s.finger, 0.1f, 0.1f));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->pointerId, s.expectedId) << "finger " << s.finger;
    }
}

TEST(SdlInput, KeysByName) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        std::string name;
    };
    // Digits in the top row and on the keypad must get different names, so that a binding can tell
    // them apart. A key with no engine name, such as volume up, gives an empty string.
    for (const Case& c : std::vector<Case>{
             {SDLK_a, SDL_SCANCODE_A, "A"},
             {SDLK_z, SDL_SCANCODE_Z, "Z"},
             {SDLK_7, SDL_SCANCODE_7, "Alpha7"},
             {SDLK_KP_7, SDL_SCANCODE_KP_7, "Keypad7"},
             {SDLK_KP_0, SDL_SCANCODE_KP_0, "Keypad0"},
             {SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"},
             {SDLK_TAB, SDL_SCANCODE_TAB, "Tab"},
             {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, "Backspace"},
             {SDLK_LEFT, SDL_SCANCODE_LEFT, "LeftArrow"},
             {SDLK_F12, SDL_SCANCODE_F12, "F12"},
             {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "LeftShift"},
             {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, ""},
         })
        EXPECT_EQ(SdlInput::KeyName(c.key, c.scancode), c.name) << c.name;

    SdlInput input;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The letter takes more than one byte in UTF-8, so this also shows that text passes through
    // whole and is not cut to single bytes.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é");
    auto e = input.Translate(text);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, InputEventType::TextInput);
    EXPECT_EQ(e->text, "é");
}
