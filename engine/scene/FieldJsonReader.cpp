/*
 * Fills described fields from JSON by walking the two together: a type's Fields names each field,
 * Take finds the matching JSON value, and the overload for that kind converts it or fails. The
 * shared state is frames_, a stack of the objects and arrays now open, from which lookups and
 * error paths are worked out. Record and List push a frame, visit their contents and pop it.
 * Finish must come after the top-level Fields call, since it compares the document with the names
 * asked for by then. The frames point into the JSON, which must outlive the reader.
 */
#include "engine/scene/FieldJsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/LayoutError.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneObject.h"

namespace engine {

using nlohmann::ordered_json;

std::string DescribeJson(const ordered_json& value) {
    std::string type = value.type_name();
    if (value.is_object() || value.is_array() || value.is_null()) return type;
    std::string text = value.dump();
    // 37 characters plus three dots make 40, the longest text let through.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return type + " " + text;
}

FieldJsonReader::FieldJsonReader(const ordered_json& object, std::string document, RefReader refs)
    : document_(std::move(document)), refs_(std::move(refs)) {
    // The root frame goes in before the check, because Fail builds its path from frames_.back().
    frames_.push_back({&object, {}, 0, {}});
    if (!object.is_object()) Fail({}, "expected an object, found " + DescribeJson(object));
}

void FieldJsonReader::Fail(std::string_view name, const std::string& detail) const {
    throw LayoutError(document_, "", PathOf(name), detail);
}

// In an array the name is ignored and the index comes from nextIndex, which Take has already moved
// on: once the third element is taken it is 3, so the path ends in [2]. A record opened there
// keeps that path as its prefix.
std::string FieldJsonReader::PathOf(std::string_view name) const {
    const Frame& top = frames_.back();
    if (top.node->is_array())
        return top.path + "[" + std::to_string(top.nextIndex == 0 ? 0 : top.nextIndex - 1) + "]";
    if (name.empty()) return top.path;
    return top.path.empty() ? std::string(name) : top.path + "." + std::string(name);
}

// An absent member gives nullptr, and the callers then leave the field alone. A JSON null is
// present, so it comes back as a value; Reference accepts it and the other overloads fail on it.
const ordered_json* FieldJsonReader::Take(std::string_view name) {
    Frame& top = frames_.back();
    if (top.node->is_array()) {
        if (top.nextIndex >= top.node->size()) return nullptr;
        return &(*top.node)[top.nextIndex++];
    }
    // Noted before the lookup: seen holds the names asked for, whether or not the document has
    // them.
    top.seen.emplace_back(name);
    auto it = top.node->find(std::string(name));
    return it == top.node->end() ? nullptr : &*it;
}

// Throws at the first member, in document order, that no field asked for.
void FieldJsonReader::CheckUnknown(const Frame& frame) const {
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        if (std::find(frame.seen.begin(), frame.seen.end(), it.key()) != frame.seen.end()) continue;
        std::string path = frame.path.empty() ? it.key() : frame.path + "." + it.key();
        throw LayoutError(document_, "", path, "unknown field");
    }
}

// Just the root frame is left to check here; Record checks each nested object before closing it.
void FieldJsonReader::Finish() {
    CheckUnknown(frames_.front());
}

void FieldJsonReader::Value(std::string_view name, bool& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (!j->is_boolean()) Fail(name, "expected true or false, found " + DescribeJson(*j));
    value = j->get<bool>();
}

namespace {

template <class I>
bool ReadInteger(const ordered_json& j, I& out) {
    // This test must come first: the library counts unsigned numbers as integers too, and one
    // above the int64 range would be misread by the signed branch.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
            return false;
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 is an integer too (documents written by hand or by other tools).
        double d = j.get<double>();
        // Truncation changes 3.5 to 3, so a number with a fraction is refused rather than rounded.
        if (std::trunc(d) != d || d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d > static_cast<double>(std::numeric_limits<I>::max()))
            return false;
        out = static_cast<I>(d);
        return true;
    }
    return false;
}

}  // namespace

void FieldJsonReader::Value(std::string_view name, int& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (!ReadInteger(*j, value)) Fail(name, "expected an integer, found " + DescribeJson(*j));
}

void FieldJsonReader::Value(std::string_view name, std::int64_t& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (!ReadInteger(*j, value)) Fail(name, "expected an integer, found " + DescribeJson(*j));
}

void FieldJsonReader::Value(std::string_view name, float& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (!j->is_number()) Fail(name, "expected a number, found " + DescribeJson(*j));
    value = j->get<float>();
}

void FieldJsonReader::Value(std::string_view name, double& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (!j->is_number()) Fail(name, "expected a number, found " + DescribeJson(*j));
    value = j->get<double>();
}

void FieldJsonReader::Value(std::string_view name, std::string& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (!j->is_string()) Fail(name, "expected a string, found " + DescribeJson(*j));
    value = j->get<std::string>();
}

// Callers index the result directly, so the size check here is what makes the first min elements
// valid to read. Anything beyond min needs a size test in the caller.
std::vector<float> FieldJsonReader::Numbers(std::string_view name, const ordered_json& j, std::size_t min,
                                            std::size_t max, const char* what) const {
    bool ok = j.is_array() && j.size() >= min && j.size() <= max &&
              std::all_of(j.begin(), j.end(), [](const ordered_json& e) { return e.is_number(); });
    if (!ok) Fail(name, std::string("expected ") + what + ", found " + DescribeJson(j));
    std::vector<float> out;
    for (const auto& e : j) out.push_back(e.get<float>());
    return out;
}

void FieldJsonReader::Value(std::string_view name, Vector2& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    auto n = Numbers(name, *j, 2, 2, "[x, y]");
    value = {n[0], n[1]};
}

void FieldJsonReader::Value(std::string_view name, Vector3& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    auto n = Numbers(name, *j, 2, 3, "[x, y, z]");
    // Two numbers are enough: [4, 5] becomes (4, 5, 0).
    value = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
}

void FieldJsonReader::Value(std::string_view name, Color& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (j->is_string()) {
        auto color = Color::FromHex(j->get<std::string>());
        if (!color) Fail(name, "expected a colour as \"rrggbb\" or \"rrggbbaa\", found " + DescribeJson(*j));
        value = *color;
        return;
    }
    auto n = Numbers(name, *j, 3, 4, "a colour (\"rrggbb\" or [r, g, b, a] from 0 to 1)");
    // Alpha defaults to 1, so [1, 0, 0] is read as (1, 0, 0, 1).
    value = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

void FieldJsonReader::Enum(std::string_view name, EnumAccess& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    std::string type(value.TypeName());
    if (j->is_string()) {
        // Without a name table no text could ever match, so the message asks for a number instead
        // of listing known names.
        if (!value.HasNames()) Fail(name, "expected a number of " + type + ", found " + DescribeJson(*j));
        auto v = value.ValueOf(j->get<std::string>());
        if (!v)
            Fail(name, "unknown " + type + " name \"" + j->get<std::string>() +
                           "\" (known: " + value.KnownNames() + ")");
        value.Set(*v);
        return;
    }
    std::int64_t number = 0;
    if (!ReadInteger(*j, number))
        Fail(name, "expected a name or number of " + type + ", found " + DescribeJson(*j));
    // A number given for a named enumeration must be one of its values. One without names has
    // nothing to compare with, so the number goes to Set as it is.
    if (value.HasNames() && !value.NameOf(number))
        Fail(name, "no " + type + " has the value " + std::to_string(number) +
                       " (known: " + value.KnownNames() + ")");
    value.Set(number);
}

void FieldJsonReader::Record(std::string_view name, RecordAccess& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (!j->is_object()) Fail(name, "expected an object, found " + DescribeJson(*j));
    // The path is worked out before the push takes effect, while the enclosing frame is still on
    // top.
    frames_.push_back({j, PathOf(name), 0, {}});
    value.VisitFields(*this);
    CheckUnknown(frames_.back());
    frames_.pop_back();
}

void FieldJsonReader::List(std::string_view name, ListAccess& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    if (!j->is_array()) Fail(name, "expected an array, found " + DescribeJson(*j));
    std::string path = PathOf(name);
    // Elements that survive the resize keep their old contents, so a member absent from an
    // element's object leaves the earlier value in place.
    value.Resize(j->size());
    frames_.push_back({j, path, 0, {}});
    // Each visit takes exactly one element from the frame, so i and nextIndex stay in step and
    // every element is used. That is why no unknown-field check follows, as it does in Record.
    for (std::size_t i = 0; i < j->size(); ++i) value.VisitElement(*this, i);
    frames_.pop_back();
}

void FieldJsonReader::Reference(std::string_view name, RefAccess& value) {
    const ordered_json* j = Take(name);
    if (!j) return;
    // Null is dealt with before refs_, so a custom reader is not called for it.
    if (j->is_null()) {
        value.Clear();
        return;
    }
    if (refs_) {
        refs_(*j, value, PathOf(name));
        return;
    }
    if (!j->is_string()) Fail(name, "expected a reference path or null, found " + DescribeJson(*j));
    // Assign reports failure as text; an empty result means the reference was set.
    std::string error = ObjectPath::Assign(j->get<std::string>(), value, nullptr);
    if (!error.empty()) Fail(name, error);
}

}  // namespace engine
