#pragma once
// A named table constraint: `constraint` is its column list or expression, `type` its kind.
#include <string>
#include <utility>

#include "engine/json/EnumNames.h"

namespace Orv::Trelis {

class ConstraintAttribute {
public:
    enum class Type { UNIQUE = 0 };
    ENGINE_ENUM_NAMES_IN_CLASS(Type, {Type::UNIQUE, "UNIQUE"})

    ConstraintAttribute(std::string name, std::string constraint, Type type)
        : name(std::move(name)), constraint(std::move(constraint)), type(type) {}

    std::string name;
    std::string constraint;
    Type type;
};

}  // namespace Orv::Trelis
