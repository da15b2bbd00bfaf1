#pragma once
// What both editions' enumeration macros share: the enumeration from a list of value names, its
// name table and its type name, and reading a 32-bit value number from JSON. Each edition adds
// how the value travels in JSON (by name, or as its number).
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "engine/json/EnumNames.h"

namespace Orv::Trelis {

// The value number of a JSON integer that fits the enumerations' 32-bit type.
template <class BasicJson>
std::optional<std::int32_t> EnumNumberFromJson(const BasicJson& j) {
    if (!j.is_number_integer()) return std::nullopt;
    const auto number = j.template get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

}  // namespace Orv::Trelis

#define TRELIS_ENUM_ENUMERATOR_(name) name,
#define TRELIS_ENUM_NAME_ENTRY_(name) {name, #name},

#define TRELIS_ENUM_LIST_(EnumType, LIST)                                                        \
    enum class EnumType : std::int32_t { LIST(TRELIS_ENUM_ENUMERATOR_) };                        \
    friend std::span<const ::engine::EnumName<EnumType>> EngineEnumNames(EnumType) {             \
        using enum EnumType;                                                                     \
        static constexpr ::engine::EnumName<EnumType> names[] = {LIST(TRELIS_ENUM_NAME_ENTRY_)}; \
        return names;                                                                            \
    }                                                                                            \
    friend constexpr std::string_view EngineEnumTypeName(EnumType) {                             \
        return #EnumType;                                                                        \
    }
