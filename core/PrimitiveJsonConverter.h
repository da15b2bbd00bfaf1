#pragma once
// A write-only JSON converter that tags a primitive value or a text with its kind:
//
//     PrimitiveJsonConverter::WriteJson(3)       → {"type": "int", "value": 3}
//     PrimitiveJsonConverter::WriteJson(true)    → {"type": "boolean", "value": true}
//
// It claims every arithmetic type and text (CanConvert), but writes only a 32-bit float
// ("float"), a 32-bit signed integer ("int"), a 32-bit unsigned integer ("unsigned int"), a text
// ("string") and a bool ("boolean"); any other primitive is a std::runtime_error
// "Unsupported primitive type!". Reading is not implemented and throws std::logic_error.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/Json.h"

namespace Orv {

class PrimitiveJsonConverter {
    template <class T>
    static constexpr bool IsText = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                                   std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

public:
    static constexpr bool CanRead = false;
    static constexpr bool CanWrite = true;

    template <class T>
    static constexpr bool CanConvert() {
        using V = std::remove_cvref_t<T>;
        return std::is_arithmetic_v<V> || IsText<std::decay_t<V>>;
    }

    template <class T>
    requires(CanConvert<T>()) static nlohmann::ordered_json WriteJson(const T& value) {
        using V = std::decay_t<T>;
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        if constexpr (std::is_same_v<V, bool>) {
            out["type"] = "boolean";
            out["value"] = value;
        } else if constexpr (std::is_same_v<V, float> && sizeof(float) == 4) {
            out["type"] = "float";
            out["value"] = value;
        } else if constexpr (std::is_same_v<V, std::int32_t>) {
            out["type"] = "int";
            out["value"] = value;
        } else if constexpr (std::is_same_v<V, std::uint32_t>) {
            out["type"] = "unsigned int";
            out["value"] = value;
        } else if constexpr (IsText<V>) {
            out["type"] = "string";
            if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>)
                out["value"] = value ? std::string(value) : std::string();
            else
                out["value"] = std::string(value);
        } else {
            throw std::runtime_error("Unsupported primitive type!");
        }
        return out;
    }

    template <class T>
    [[noreturn]] static T ReadJson(const nlohmann::json&) {
        throw std::logic_error("PrimitiveJsonConverter cannot read JSON: the method is not implemented.");
    }
};

}  // namespace Orv
