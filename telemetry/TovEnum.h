#pragma once
// One list of value names per enumeration of the research vocabulary gives the enumeration itself,
// its name table and its JSON conversion, so a name is written once. Inside a class body:
//
//     #define MY_STATES(X) X(NONE) X(ON) X(OFF)
//     TOV_ENUM(StateStove, MY_STATES)
//
// Values are consecutive from 0 in list order and 32-bit signed. engine::EnumToName,
// engine::EnumFromName (and their Try forms) work on the result, and JSON carries the value's name.
// A value outside the list is written as its number rather than failing, so that a research row
// with a stray value is still sent; reading accepts that number back. An unknown name is a
// JsonError that names the enumeration and lists the known names.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "engine/json/EnumNames.h"
#include "engine/json/JsonError.h"
#include "telemetry/EnumList.h"

namespace Orv::Trelis::Tov {

template <engine::NamedEnum E, class BasicJson>
void TovEnumToJson(BasicJson& j, E value) {
    if (auto name = engine::TryEnumToName(value))
        j = std::string(*name);
    else
        j = static_cast<std::int32_t>(value);
}

template <engine::NamedEnum E, class BasicJson>
E TovEnumFromJson(const BasicJson& j) {
    if (j.is_string())
        return engine::EnumFromName<E>(j.template get_ref<const typename BasicJson::string_t&>());
    if (auto number = EnumNumberFromJson(j)) return static_cast<E>(*number);
    throw engine::JsonError("", "expected a name of " + std::string(engine::EnumTypeName<E>()) + ", found " +
                                    (j.is_number_integer() ? j.dump() : std::string(j.type_name())));
}

}  // namespace Orv::Trelis::Tov

#define TOV_ENUM(EnumType, LIST)                                     \
    TRELIS_ENUM_LIST_(EnumType, LIST)                                \
    template <class BasicJsonType>                                   \
    friend void to_json(BasicJsonType& j, const EnumType& value) {   \
        ::Orv::Trelis::Tov::TovEnumToJson(j, value);                 \
    }                                                                \
    template <class BasicJsonType>                                   \
    friend void from_json(const BasicJsonType& j, EnumType& value) { \
        value = ::Orv::Trelis::Tov::TovEnumFromJson<EnumType>(j);    \
    }
