#pragma once
// The name of a research table on the service ("user_action"); rows still travel under their
// class name.
#include <string>
#include <utility>

namespace Orv::Trelis {

class TableNameAttribute {
public:
    explicit TableNameAttribute(std::string tableName) : tableName(std::move(tableName)) {}
    std::string tableName;
};

}  // namespace Orv::Trelis
