#pragma once
// The enumerations of the older edition of the kitchen's research database: they have names (for
// readers of the schema and for messages) but travel as numbers. Inside a class body:
//
//     V1_ENUM(StateStove, VELMORA_TOV_STATE_STOVE)
//
// gives the enumeration (consecutive from 0, 32-bit signed), its name table for engine::EnumToName
// and JSON as the number. A row declares such a column with NumberedField rather than v.Field,
// which would write the name: the column then reads as an enumeration of that type with no names
// on the wire.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/json/EnumNames.h"
#include "engine/json/JsonError.h"
#include "engine/scene/FieldVisitor.h"
#include "telemetry/EnumList.h"

namespace Orv::Trelis::V1 {

template <engine::NamedEnum E>
class NumberedEnumAccess final : public engine::EnumAccess {
public:
    explicit NumberedEnumAccess(E& value) : value_(value) {}
    std::int64_t Get() const override { return static_cast<std::int64_t>(value_); }
    void Set(std::int64_t v) override { value_ = static_cast<E>(v); }
    std::string_view TypeName() const override { return engine::EnumTypeName<E>(); }
    bool HasNames() const override { return false; }
    std::optional<std::string_view> NameOf(std::int64_t) const override { return std::nullopt; }
    std::optional<std::int64_t> ValueOf(std::string_view) const override { return std::nullopt; }
    std::string KnownNames() const override { return {}; }

private:
    E& value_;
};

template <engine::NamedEnum E>
void NumberedField(engine::FieldVisitor& visitor, std::string_view name, E& value) {
    NumberedEnumAccess<E> access(value);
    visitor.Enum(name, access);
}

template <engine::NamedEnum E, class BasicJson>
E NumberedEnumFromJson(const BasicJson& j) {
    if (auto number = EnumNumberFromJson(j)) return static_cast<E>(*number);
    throw engine::JsonError("", "expected a number of " + std::string(engine::EnumTypeName<E>()) +
                                    ", found " + (j.is_number() ? j.dump() : std::string(j.type_name())));
}

}  // namespace Orv::Trelis::V1

#define V1_ENUM(EnumType, LIST)                                       \
    TRELIS_ENUM_LIST_(EnumType, LIST)                                 \
    template <class BasicJsonType>                                    \
    friend void to_json(BasicJsonType& j, const EnumType& value) {    \
        j = static_cast<std::int32_t>(value);                         \
    }                                                                 \
    template <class BasicJsonType>                                    \
    friend void from_json(const BasicJsonType& j, EnumType& value) {  \
        value = ::Orv::Trelis::V1::NumberedEnumFromJson<EnumType>(j); \
    }
