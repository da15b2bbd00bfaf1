/*
 * Builds a JSON tree from described fields. Each overload turns its field into a JSON value and
 * hands it to Put, which stores it in the container on top of stack_: by name in an object, at the
 * end in an array. Record and List put an empty container, push its address, visit their contents
 * into it and pop it. The finished tree is in result_.
 */
#include "engine/scene/FieldJsonWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneObject.h"

namespace engine {

using nlohmann::ordered_json;

FieldJsonWriter::FieldJsonWriter(RefWriter refs) : refs_(std::move(refs)) {
    stack_.push_back(&result_);
}

double FieldJsonWriter::FloatToJson(float value) {
    // NaN never equals itself, so the read-back test below could not accept it.
    if (!std::isfinite(value)) return static_cast<double>(value);
    // The fewest significant digits that read back as the same float (9 always do).
    char buffer[32];
    // %g drops trailing zeros, so 0.5f stops at six digits as 0.5. 16777216 needs eight: six
    // digits read back as 16777200 and seven as 16777220.
    for (int digits = 6; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) return std::strtod(buffer, nullptr);
    }
    std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(value));
    return std::strtod(buffer, nullptr);
}

// Returns the stored value rather than the argument, so Record and List can fill it in place.
ordered_json& FieldJsonWriter::Put(std::string_view name, ordered_json value) {
    ordered_json& top = *stack_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
        return top.back();
    }
    ordered_json& slot = top[std::string(name)];
    slot = std::move(value);
    return slot;
}

void FieldJsonWriter::Value(std::string_view name, bool& value) {
    Put(name, value);
}
void FieldJsonWriter::Value(std::string_view name, int& value) {
    Put(name, value);
}
void FieldJsonWriter::Value(std::string_view name, std::int64_t& value) {
    Put(name, value);
}
void FieldJsonWriter::Value(std::string_view name, float& value) {
    Put(name, FloatToJson(value));
}
void FieldJsonWriter::Value(std::string_view name, double& value) {
    Put(name, value);
}
void FieldJsonWriter::Value(std::string_view name, std::string& value) {
    Put(name, value);
}

void FieldJsonWriter::Value(std::string_view name, Vector2& value) {
    Put(name, ordered_json::array({FloatToJson(value.x), FloatToJson(value.y)}));
}

void FieldJsonWriter::Value(std::string_view name, Vector3& value) {
    Put(name, ordered_json::array({FloatToJson(value.x), FloatToJson(value.y), FloatToJson(value.z)}));
}

void FieldJsonWriter::Value(std::string_view name, Color& value) {
    if (value.IsExactBytes())
        Put(name, value.ToHex());
    else
        Put(name, ordered_json::array({FloatToJson(value.r), FloatToJson(value.g), FloatToJson(value.b),
                                       FloatToJson(value.a)}));
}

void FieldJsonWriter::Enum(std::string_view name, EnumAccess& value) {
    if (auto text = value.NameOf(value.Get()))
        Put(name, std::string(*text));
    else
        Put(name, value.Get());
}

void FieldJsonWriter::Record(std::string_view name, RecordAccess& value) {
    // The address stays valid while it is on the stack, because the parent gains no member until
    // this record is popped.
    stack_.push_back(&Put(name, ordered_json::object()));
    value.VisitFields(*this);
    stack_.pop_back();
}

void FieldJsonWriter::List(std::string_view name, ListAccess& value) {
    stack_.push_back(&Put(name, ordered_json::array()));
    for (std::size_t i = 0; i < value.Size(); ++i) value.VisitElement(*this, i);
    stack_.pop_back();
}

void FieldJsonWriter::Reference(std::string_view name, RefAccess& value) {
    // A custom writer is called for empty references too, so it must handle a null target.
    if (refs_) {
        Put(name, refs_(value));
        return;
    }
    Object* target = value.Target();
    if (!target) {
        Put(name, nullptr);
    } else if (auto* object = dynamic_cast<SceneObject*>(target)) {
        Put(name, ObjectPath::Of(*object));
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        Put(name, ObjectPath::Of(*component));
    } else {
        // An Object that is neither a scene object nor a component is written like an empty
        // reference.
        Put(name, nullptr);
    }
}

}  // namespace engine
