#pragma once
// An SQL expression the service writes into the column whenever the row changes.
#include <string>
#include <utility>

namespace Orv::Trelis {

class OnUpdateAttribute {
public:
    explicit OnUpdateAttribute(std::string updateValue) : updateValue(std::move(updateValue)) {}
    std::string updateValue;
};

}  // namespace Orv::Trelis
