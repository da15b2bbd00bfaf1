#pragma once
// The column's default, an SQL expression ("CURRENT_TIMESTAMP()", "'0'", "NULL").
#include <string>
#include <utility>

namespace Orv::Trelis {

class DefaultValueAttribute {
public:
    explicit DefaultValueAttribute(std::string defaultValue) : defaultValue(std::move(defaultValue)) {}
    std::string defaultValue;
};

}  // namespace Orv::Trelis
