/*
 * Turns the JSON text of a play script into checked steps, or throws a ScriptError at the first
 * thing that is wrong. Load reads the file's bytes and hands them to Parse, which parses the
 * document and passes each array element in order to ReadStep. ReadStep finds the single action
 * key, rejects keys that do not belong to it, then fills the step through the small value readers.
 * Syntax faults are reported by line and column, faults inside a step by the step's label, so a
 * step's number and text must be set before its first check.
 */
#include "app/ScriptStep.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "kitchen/hand/InteractableObject.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// ReadStep handles the last action in a bare else, so a name added here without its own branch
// there would be read as a screenshot. The order is also the order in which the "unknown step"
// message lists them.
constexpr std::array<std::string_view, 6> kActions{"selectLevel", "tap", "hold", "wait", "key", "screenshot"};

// Line and column (both from 1) of byte `offset` of `text`.
std::string Position(std::string_view text, std::size_t offset) {
    // Keeps the loop inside the text; an offset at the end names the place just after the last
    // byte.
    offset = std::min(offset, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// Being noreturn, it lets callers read the value right after a failed check without an else
// branch. The message takes its label from the step, so number and text must already be filled in.
[[noreturn]] void Refuse(const ScriptStep& step, const std::string& source, const std::string& why) {
    throw ScriptError(source + ": " + step.Label() + ": " + why);
}

// Serves "tap", "hold" and the "for" of a wait; `action` is only the key named in the message. The
// type test comes first because get<std::string>() throws the library's own exception on a value
// that is not a string.
std::string NamedTarget(const Json& value, const ScriptStep& step, const std::string& source,
                        std::string_view action) {
    if (!value.is_string() || value.get<std::string>().empty())
        Refuse(step, source, "\"" + std::string(action) + "\" needs an object name");
    return value.get<std::string>();
}

// Zero passes here; a hold sets its own higher limit afterwards.
double Seconds(const Json& value, const ScriptStep& step, const std::string& source,
               std::string_view member) {
    if (!value.is_number()) Refuse(step, source, "\"" + std::string(member) + "\" needs a number of seconds");
    const double seconds = value.get<double>();
    if (!std::isfinite(seconds) || seconds < 0.0)
        Refuse(step, source, "\"" + std::string(member) + "\" needs a number of seconds of at least 0");
    return seconds;
}

ScriptStep ReadStep(const Json& object, int number, const std::string& source) {
    ScriptStep step;
    step.number = number;
    // Set before the object check, so that even an element such as 5 or "tap" is quoted in its
    // error message.
    step.text = object.dump();
    if (!object.is_object()) Refuse(step, source, "a step is an object such as {\"tap\": \"Chicken\"}");

    // "seconds" and "for" are not actions, so {"hold": "A", "seconds": 1} yields one entry. The
    // ordered JSON type keeps keys as written, so a message about two actions names them in the
    // script's order.
    std::vector<std::string> actions;
    for (const auto& [key, value] : object.items())
        if (std::find(kActions.begin(), kActions.end(), key) != kActions.end()) actions.push_back(key);
    if (actions.empty()) {
        std::string known;
        for (auto a : kActions) known += (known.empty() ? "" : ", ") + std::string(a);
        // An empty object has no first key to read: {} is reported as "empty step", {"tpa": "X"}
        // as unknown step "tpa".
        const std::string first = object.empty() ? std::string() : object.begin().key();
        Refuse(step, source,
               (first.empty() ? std::string("empty step") : "unknown step \"" + first + "\"") +
                   " (steps: " + known + ")");
    }
    if (actions.size() > 1)
        Refuse(step, source, "one action per step, not \"" + actions[0] + "\" and \"" + actions[1] + "\"");
    const std::string& action = actions.front();
    // An extra key is an error rather than ignored: {"tap": "A", "seconds": 1} is refused, since
    // only a hold takes "seconds" and only a wait takes "for".
    for (const auto& [key, value] : object.items())
        if (key != action && !(action == "hold" && key == "seconds") && !(action == "wait" && key == "for"))
            Refuse(step, source, "\"" + key + "\" does not belong to a \"" + action + "\" step");

    const Json& value = object.at(action);
    if (action == "selectLevel") {
        step.kind = ScriptStep::Kind::SelectLevel;
        // The test is done in long long and capped at 1000, so the later read as int cannot
        // overflow. A number written as 1.0 is not an integer to the library and is refused.
        if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 1000)
            Refuse(step, source, "\"selectLevel\" needs a level number from 1");
        step.level = value.get<int>();
    } else if (action == "tap") {
        step.kind = ScriptStep::Kind::Tap;
        step.target = NamedTarget(value, step, source, action);
    } else if (action == "hold") {
        step.kind = ScriptStep::Kind::Hold;
        step.target = NamedTarget(value, step, source, action);
        if (!object.contains("seconds")) Refuse(step, source, "\"hold\" needs \"seconds\"");
        step.seconds = Seconds(object.at("seconds"), step, source, "seconds");
        // A press this short is a tap (a few frames of margin); say so rather than tapping.
        static_assert(Game::Scripts::V2::InteractableObject::kHoldThreshold == 0.2f);
        // The limit itself is refused: 0.25 fails and 0.26 passes. The assertion above stops the
        // build when the tap threshold changes, because this limit and the 0.2 s in the message
        // are written out by hand.
        if (step.seconds <= 0.25)
            Refuse(step, source, "a hold lasts more than 0.25 s (a press of up to 0.2 s is a tap)");
    } else if (action == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        step.seconds = Seconds(value, step, source, action);
        // Without "for" the target stays empty, which marks a plain wait in game time.
        if (object.contains("for")) step.target = NamedTarget(object.at("for"), step, source, "for");
    } else if (action == "key") {
        step.kind = ScriptStep::Kind::Key;
        if (!value.is_string() || !ScriptStep::IsKeyName(value.get<std::string>()))
            Refuse(step, source, "\"key\" needs a key name such as \"Q\", \"Space\" or \"Escape\"");
        step.target = value.get<std::string>();
    } else {
        step.kind = ScriptStep::Kind::Screenshot;
        // The name becomes a file in the screenshots folder: a plain name, never a path.
        if (!value.is_string() || value.get<std::string>().empty())
            Refuse(step, source, "\"screenshot\" needs a name");
        const std::string name = value.get<std::string>();
        // No slash or backslash is in the accepted set, so a name cannot contain a folder. "." and
        // ".." consist of accepted characters and need their own test. The lambda takes unsigned
        // char because std::isalnum is undefined for negative values.
        const bool plain =
            name != "." && name != ".." && std::all_of(name.begin(), name.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ' ';
            });
        if (!plain)
            Refuse(step, source, "a screenshot name is letters, digits, \" \", \"-\", \"_\" and \".\"");
        step.target = name;
    }
    return step;
}

}  // namespace

std::string ScriptStep::Label() const {
    return "step " + std::to_string(number) + " " + text;
}

// Steps are numbered from 1 in array order. The first bad step throws, so a caller gets the whole
// script or nothing; an empty array gives an empty list.
std::vector<ScriptStep> ScriptStep::Parse(std::string_view text, const std::string& source) {
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library counts the byte after the fault; name the fault itself.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
        throw ScriptError(source + ":" + Position(text, at) + ": not valid JSON: " + what);
    }
    if (!document.is_array()) throw ScriptError(source + ": a script is a JSON array of steps");
    std::vector<ScriptStep> steps;
    int number = 0;
    for (const auto& object : document) steps.push_back(ReadStep(object, ++number, source));
    return steps;
}

// Opened as binary so that the byte offsets behind a reported line and column match the file. An
// empty file opens normally and is then refused by Parse as invalid JSON at 1:1.
std::vector<ScriptStep> ScriptStep::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw ScriptError(file + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

// An exact, case-sensitive match: "Q" and "Alpha1" are names, "q" and "1" are not. The list is
// built once, on the first call, and reused.
bool ScriptStep::IsKeyName(std::string_view key) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (char c = 'A'; c <= 'Z'; ++c) out.emplace_back(1, c);
        for (int i = 0; i <= 9; ++i) {
            out.push_back("Alpha" + std::to_string(i));
            out.push_back("Keypad" + std::to_string(i));
        }
        for (int i = 1; i <= 12; ++i) out.push_back("F" + std::to_string(i));
        for (const char* n :
             {"Return",      "KeypadEnter",  "Tab",          "Backspace",  "Delete",      "Escape",
              "Space",       "Insert",       "LeftArrow",    "RightArrow", "UpArrow",     "DownArrow",
              "Home",        "End",          "PageUp",       "PageDown",   "LeftShift",   "RightShift",
              "LeftControl", "RightControl", "LeftAlt",      "RightAlt",   "LeftCommand", "RightCommand",
              "Minus",       "Equals",       "Comma",        "Period",     "Slash",       "Semicolon",
              "Quote",       "LeftBracket",  "RightBracket", "Backslash",  "BackQuote"})
            out.emplace_back(n);
        return out;
    }();
    return std::find(names.begin(), names.end(), key) != names.end();
}

}  // namespace velmora
