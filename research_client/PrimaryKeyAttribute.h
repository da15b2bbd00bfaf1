#pragma once
// The primary key column of a research table.
#include <string>
#include <utility>

namespace Orv::Trelis {

class PrimaryKeyAttribute {
public:
    explicit PrimaryKeyAttribute(std::string key) : key(std::move(key)) {}
    std::string key;
};

}  // namespace Orv::Trelis
