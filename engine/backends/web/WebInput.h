#pragma once
// Page input into the engine's InputEventQueue: pointer events (mouse and one primary touch)
// with positions in canvas pixels (origin bottom left), the wheel, keys by name, and text typed
// into the page's hidden input element (phone keyboards, input methods, paste). The clipboard
// is the text last pasted into the page or copied by the game (the page cannot read the
// system clipboard without asking the player).
#include <string>
#include <string_view>

namespace engine {

enum class TextEntryKind { Text = 0, Password = 1, Number = 2, Email = 3 };

class WebInput {
public:
    // Installs the clipboard; the page's listeners come with the canvas.
    static void Install();

    // The engine's key name for a KeyboardEvent's code and key ("KeyA"/"a" → "A",
    // "ArrowLeft" → "LeftArrow", "Enter" → "Return"); empty for keys without one. Letters follow
    // the keyboard layout (key), everything else the physical key (code).
    static std::string KeyName(std::string_view code, std::string_view key);

    // A text field starts or stops taking typed text: on touch devices this shows or hides the
    // on-screen keyboard; password fields get a password input (no suggestions, no history).
    static void BeginTextEntry(TextEntryKind kind);
    static void EndTextEntry();
};

}  // namespace engine
