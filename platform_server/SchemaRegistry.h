#pragma once
// Which research row class goes to which table, with the table's ordered columns. Table and column
// names reach SQL only from here, and only after Register has checked them; request text never does.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform_server {

enum class ColumnType { Int32, UInt32, Int64, Bool, Float, Text, Enum, DateTime };

// The SQLite column type of a declared column type.
const char* SqlType(ColumnType type);

struct ColumnDefinition {
    std::string name;
    ColumnType type = ColumnType::Text;
};

struct TableDefinition {
    std::string className;  // the name a row travels under ("UserAction")
    std::string tableName;  // the stored table ("user_action")
    std::vector<ColumnDefinition> columns;
};

class SchemaRegistry {
public:
    // Throws std::invalid_argument for a name that is not a plain identifier, a duplicate class or
    // table, a reserved table, or a column that clashes with a service column.
    void Register(TableDefinition table);

    const TableDefinition* FindByClassName(std::string_view className) const;
    const TableDefinition* FindByTableName(std::string_view tableName) const;
    const std::vector<TableDefinition>& Tables() const { return tables; }

    // Letters, digits and '_', not starting with a digit, at most 64 characters.
    static bool IsValidIdentifier(std::string_view name);
    // Columns the server adds to every research table, in table order, before the declared ones.
    static const std::vector<ColumnDefinition>& ServiceColumns();
    // Columns the server adds after the declared ones.
    static const std::vector<ColumnDefinition>& TrailingServiceColumns();
    // Tables the server keeps for itself; no research table may take these names.
    static const std::vector<std::string>& ReservedTableNames();

private:
    std::vector<TableDefinition> tables;
    std::map<std::string, std::size_t, std::less<>> byClassName;
    std::map<std::string, std::size_t, std::less<>> byTableName;
};

}  // namespace platform_server
