#pragma once
// One step of a play script, and the reading of a script document.
//
// A script is a JSON array of steps, each an object with one action:
//
//     [ {"selectLevel": 1},                  from the start menu, through its buttons
//       {"tap": "Chicken"},                  an object by name (or path), kitchen or UI
//       {"hold": "Chicken", "seconds": 10.5},  pointer down for that long (more than a tap)
//       {"wait": 2.0},                       game seconds
//       {"wait": 10.0, "for": "Panel/Next"}, until it is shown (and, a control, enabled): at
//                                            most 10 s of real time (an answer of the platform)
//       {"key": "Q"},                        a key press (KeyCode-style names)
//       {"screenshot": "after-serving"} ]    a PNG of the frame, saved as <name>.png
//
// Everything that can be checked without playing is checked when the script is read, so that a
// typing mistake stops the run before the game starts.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A script that cannot be read: the message names the file and the line and column, or the step.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptStep {
    enum class Kind { SelectLevel, Tap, Hold, Wait, Key, Screenshot };

    Kind kind = Kind::Wait;
    // 1-based position in the script.
    int number = 0;
    // The step as written (compact JSON), for messages.
    std::string text;
    // Tap and hold: the object; key: the key; screenshot: the file name without ".png"; wait: the
    // object waited for (empty: none).
    std::string target;
    // Hold: pointer-down time; wait: game time, or with a target the real time it may take.
    double seconds = 0.0;
    // SelectLevel: 1-based, as the level buttons are numbered.
    int level = 0;

    // "step 3 {"tap":"Chicken"}"
    std::string Label() const;

    // Reads a script document; `source` names it in messages. Throws ScriptError.
    static std::vector<ScriptStep> Parse(std::string_view text, const std::string& source);
    // Reads a script file. Throws ScriptError (also for a file that cannot be read).
    static std::vector<ScriptStep> Load(const std::string& file);

    // The key names the input system reports.
    static bool IsKeyName(std::string_view key);
};

}  // namespace velmora
