/*
 * Builds the stored table definitions from the game's declared schema and hands them to a
 * registry. Each definition takes over the class name, the table name and the columns in their
 * declared order, with StoredType choosing the type of each column. An unnamed table or an
 * unmapped type throws, and since the whole list is built before the first registration, such a
 * failure leaves the registry as it was.
 */
#include "platform_server/KnownTables.h"

#include <stdexcept>

#include "research_client/DatabaseSchema.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace platform_server {

namespace {

ColumnType StoredType(Orv::Trelis::TrelisColumnType type, const std::string& where) {
    using T = Orv::Trelis::TrelisColumnType;
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a new type; the throw below catches it at run time.
    switch (type) {
        case T::Int32:
            return ColumnType::Int32;
        case T::UInt32:
            return ColumnType::UInt32;
        case T::Int64:
        case T::UInt64:
            return ColumnType::Int64;
        case T::Bool:
            return ColumnType::Bool;
        case T::Float:
        case T::Double:
            return ColumnType::Float;
        case T::Text:
        case T::Json:
            return ColumnType::Text;
        case T::Enum:
            return ColumnType::Enum;
        case T::DateTime:
            return ColumnType::DateTime;
    }
    throw std::logic_error("no stored type for the column " + where);
}

}  // namespace

std::vector<TableDefinition> KnownTableDefinitions() {
    std::vector<TableDefinition> definitions;
    for (const auto& table :
         Orv::Trelis::DatabaseSchema::Of<Orv::Trelis::Tov::VelmoraGameDatabase_tov>().tables) {
        // The name is optional in the declaration and must be checked before it is dereferenced.
        if (!table.tableName)
            throw std::logic_error("the research table " + table.className + " has no table name");
        TableDefinition definition{table.className, table.tableName->tableName, {}};
        for (const auto& column : table.columns)
            definition.columns.push_back(
                {column.name, StoredType(column.type, table.className + "." + column.name)});
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

void RegisterKnownTables(SchemaRegistry& registry) {
    for (auto& table : KnownTableDefinitions()) registry.Register(std::move(table));
}

}  // namespace platform_server
