/*
 * Gives typed, checked access to JSON values and builds the field path used in errors. A node
 * holds pointers to the value and the document name plus its own path; Find, Required and Elements
 * make child nodes with a longer path, and the readers check the type before converting. A
 * mismatch ends in Fail, which throws, so code after a check can rely on it.
 */
#include "engine/animation/DocumentNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/LayoutError.h"

namespace engine {
namespace {

// Objects, arrays and null are named by type alone. Other values are shown too, cut to 40
// characters: 37 of the text and three dots.
std::string Describe(const nlohmann::json& value) {
    std::string type = value.type_name();
    if (value.is_object() || value.is_array() || value.is_null()) return type;
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return type + " " + text;
}

// Infinity is handled first because to_string would give "inf", not a word fit for a message.
std::string FormatNumber(double v) {
    if (v == std::numeric_limits<double>::infinity()) return "infinity";
    std::string text = std::to_string(v);
    // 2.500000 → 2.5
    if (text.find('.') != std::string::npos) {
        // The point stops the stripping, so zeros of the whole part survive: 10.000000 becomes
        // "10." and then "10".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

// Copies neither the JSON nor the name, so both must stay alive and in place while the node is
// used.
DocumentNode::DocumentNode(const nlohmann::json& value, const std::string& document, std::string path)
    : value_(&value), document_(&document), path_(std::move(path)) {}

void DocumentNode::Fail(const std::string& detail) const {
    throw LayoutError(*document_, "", path_, detail);
}

// The root has an empty path, so its members get no leading dot: "states" at the root,
// "states[0].clip" below.
std::string DocumentNode::ChildPath(std::string_view member) const {
    return path_.empty() ? std::string(member) : path_ + "." + std::string(member);
}

void DocumentNode::ExpectObject() const {
    if (!value_->is_object()) Fail("expected an object, found " + Describe(*value_));
}

// A member that is present but null still yields a node, so reading it as a bool or text fails
// instead of counting as absent.
std::optional<DocumentNode> DocumentNode::Find(std::string_view name) const {
    ExpectObject();
    auto it = value_->find(std::string(name));
    if (it == value_->end()) return std::nullopt;
    return DocumentNode(*it, *document_, ChildPath(name));
}

DocumentNode DocumentNode::Required(std::string_view name) const {
    if (auto node = Find(name)) return *node;
    // There is no value to point at, so the parent's stands in; Fail uses only the path, which
    // names the missing member.
    DocumentNode(*value_, *document_, ChildPath(name)).Fail("missing");
}

void DocumentNode::AllowOnly(std::initializer_list<std::string_view> names) const {
    ExpectObject();
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (std::find(names.begin(), names.end(), it.key()) == names.end())
            DocumentNode(*it, *document_, ChildPath(it.key())).Fail("unknown member");
}

// An empty array gives an empty vector, not a failure; callers that need an element check for
// themselves.
std::vector<DocumentNode> DocumentNode::Elements() const {
    if (!value_->is_array()) Fail("expected an array, found " + Describe(*value_));
    std::vector<DocumentNode> out;
    out.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i)
        out.emplace_back((*value_)[i], *document_, path_ + "[" + std::to_string(i) + "]");
    return out;
}

double DocumentNode::Number() const {
    if (!value_->is_number()) Fail("expected a number, found " + Describe(*value_));
    return value_->get<double>();
}

float DocumentNode::NumberIn(double min, double max) const {
    double v = Number();
    // Both ends are allowed. Written as a negated test so that NaN, for which every comparison is
    // false, is refused as well.
    if (!(v >= min && v <= max)) {
        // With no upper limit only the minimum is named: -1 read with minimum 0 gives "expected a
        // number of at least 0, found number -1".
        std::string range = max == std::numeric_limits<double>::infinity()
                                ? "of at least " + FormatNumber(min)
                                : "from " + FormatNumber(min) + " to " + FormatNumber(max);
        Fail("expected a number " + range + ", found " + Describe(*value_));
    }
    return static_cast<float>(v);
}

// No conversion: 0, 1 and "true" in quotes all fail.
bool DocumentNode::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false, found " + Describe(*value_));
    return value_->get<bool>();
}

std::string DocumentNode::Text() const {
    if (!value_->is_string()) Fail("expected a string, found " + Describe(*value_));
    return value_->get<std::string>();
}

std::string DocumentNode::NonEmptyText() const {
    std::string text = Text();
    if (text.empty()) Fail("expected a non-empty string");
    return text;
}

}  // namespace engine
