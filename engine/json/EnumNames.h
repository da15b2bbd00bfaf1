#pragma once
// Enumerations written by name. Next to the enumeration (same namespace) write
//
//     ENGINE_ENUM_NAMES(EventTypes, {EventTypes::PICK_UP_OBJECT, "PICK_UP_OBJECT"}, ...)
//
// or, for an enumeration nested in a class, ENGINE_ENUM_NAMES_IN_CLASS inside the class body.
// That gives EnumToName / EnumFromName and JSON conversion by name (json and ordered_json);
// an unknown name or a value without a name is a JsonError that says which names are known.
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/JsonError.h"

namespace engine {

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

// EngineEnumNames(E) and EngineEnumTypeName(E) are found by argument-dependent lookup.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EngineEnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
    { EngineEnumTypeName(e) } -> std::convertible_to<std::string_view>;
};

template <NamedEnum E>
std::span<const EnumName<E>> EnumNames() {
    return EngineEnumNames(E{});
}

template <NamedEnum E>
std::string_view EnumTypeName() {
    return EngineEnumTypeName(E{});
}

template <NamedEnum E>
std::optional<std::string_view> TryEnumToName(E value) {
    for (const auto& entry : EnumNames<E>())
        if (entry.value == value) return entry.name;
    return std::nullopt;
}

template <NamedEnum E>
std::optional<E> TryEnumFromName(std::string_view name) {
    for (const auto& entry : EnumNames<E>())
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

template <NamedEnum E>
std::string_view EnumToName(E value) {
    if (auto name = TryEnumToName(value)) return *name;
    throw JsonError("", "no name for value " + std::to_string(static_cast<std::underlying_type_t<E>>(value)) +
                            " of " + std::string(EnumTypeName<E>()));
}

template <NamedEnum E>
E EnumFromName(std::string_view name) {
    if (auto value = TryEnumFromName<E>(name)) return *value;
    std::string known;
    for (const auto& entry : EnumNames<E>()) {
        if (!known.empty()) known += ", ";
        known += entry.name;
    }
    throw JsonError("", "unknown " + std::string(EnumTypeName<E>()) + " name \"" + std::string(name) +
                            "\" (known: " + known + ")");
}

template <NamedEnum E, class BasicJson>
E EnumFromJson(const BasicJson& j) {
    if (!j.is_string())
        throw JsonError("", "expected a name of " + std::string(EnumTypeName<E>()) + ", found " +
                                std::string(j.type_name()));
    return EnumFromName<E>(j.template get_ref<const typename BasicJson::string_t&>());
}

}  // namespace engine

#define ENGINE_ENUM_NAMES_BODY_(prefix, EnumType, ...)                               \
    prefix std::span<const ::engine::EnumName<EnumType>> EngineEnumNames(EnumType) { \
        static constexpr ::engine::EnumName<EnumType> names[] = {__VA_ARGS__};       \
        return names;                                                                \
    }                                                                                \
    prefix std::string_view EngineEnumTypeName(EnumType) {                           \
        return #EnumType;                                                            \
    }                                                                                \
    template <class BasicJsonType>                                                   \
    prefix void to_json(BasicJsonType& j, const EnumType& value) {                   \
        j = std::string(::engine::EnumToName(value));                                \
    }                                                                                \
    template <class BasicJsonType>                                                   \
    prefix void from_json(const BasicJsonType& j, EnumType& value) {                 \
        value = ::engine::EnumFromJson<EnumType>(j);                                 \
    }

#define ENGINE_ENUM_NAMES(EnumType, ...) ENGINE_ENUM_NAMES_BODY_(inline, EnumType, __VA_ARGS__)
#define ENGINE_ENUM_NAMES_IN_CLASS(EnumType, ...) ENGINE_ENUM_NAMES_BODY_(friend, EnumType, __VA_ARGS__)
