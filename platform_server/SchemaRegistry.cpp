/*
 * Checks table declarations as they are registered and finds them again by class or table name.
 * Register() compares each new declaration with the built-in service columns and reserved names
 * and with the tables already held, and throws std::invalid_argument on a clash. Definitions sit
 * in `tables`, and both name maps hold positions in it, so the three must grow together and
 * entries must keep their places.
 */
#include "platform_server/SchemaRegistry.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace platform_server {

// Booleans share INTEGER with the whole numbers because RowConverter turns them into 1 or 0.
// Enumerations are TEXT since they normally travel by name.
const char* SqlType(ColumnType type) {
    switch (type) {
        case ColumnType::Int32:
        case ColumnType::UInt32:
        case ColumnType::Int64:
        case ColumnType::Bool:
            return "INTEGER";
        case ColumnType::Float:
            return "REAL";
        case ColumnType::Text:
        case ColumnType::Enum:
        case ColumnType::DateTime:
            return "TEXT";
    }
    return "TEXT";
}

// Spelled-out ASCII ranges keep the answer independent of the locale. "_run2" passes; "2run",
// "run-2", an empty name and one of 65 characters do not.
bool SchemaRegistry::IsValidIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    if (name.front() >= '0' && name.front() <= '9') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

const std::vector<ColumnDefinition>& SchemaRegistry::ServiceColumns() {
    static const std::vector<ColumnDefinition> columns{
        {"id", ColumnType::Int64},          {"session_id", ColumnType::Int64},
        {"client_time", ColumnType::Int64}, {"game_time", ColumnType::Float},
        {"received_at", ColumnType::Text},  {"game_id", ColumnType::Int64},
        {"install_id", ColumnType::Text},
    };
    return columns;
}

const std::vector<ColumnDefinition>& SchemaRegistry::TrailingServiceColumns() {
    // extra_data keeps members a row carried beyond its declaration, so nothing sent is lost.
    // user_id and worker_id name who the save said the player is (a live sign-in of an account, or
    // a panel worker's id); the game sends them only once the player has consented, so rows saved
    // before consent have neither, also within the same research session.
    static const std::vector<ColumnDefinition> columns{
        {"extra_data", ColumnType::Text},
        {"idempotency_key", ColumnType::Text},
        {"user_id", ColumnType::Int64},
        {"worker_id", ColumnType::Text},
    };
    return columns;
}

// Entries must be lower case: Register() lowers the declared name before searching here, so
// "Sessions" is refused as well, but an entry with capitals would never match.
const std::vector<std::string>& SchemaRegistry::ReservedTableNames() {
    static const std::vector<std::string> names{
        "sessions", "session_metric", "error_log",     "events",           "packages",
        "users",    "user_sessions",  "unmapped_rows", "idempotency_keys", "trace_chunks",
    };
    return names;
}

// All checks come before the first change, so a refused declaration leaves the registry as it was.
void SchemaRegistry::Register(TableDefinition table) {
    if (!IsValidIdentifier(table.className))
        throw std::invalid_argument("research class name is not a plain identifier: " + table.className);
    if (!IsValidIdentifier(table.tableName))
        throw std::invalid_argument("research table name is not a plain identifier: " + table.tableName);
    std::string lowered = table.tableName;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto& reserved = ReservedTableNames();
    // rfind with position 0 can only match at the start, so "SQLite_stats" is refused, once
    // lowered, while "my_sqlite_stats" passes. SQLite keeps that prefix for its own tables.
    if (lowered.rfind("sqlite_", 0) == 0 ||
        std::find(reserved.begin(), reserved.end(), lowered) != reserved.end())
        throw std::invalid_argument("research table name is reserved by the server: " + table.tableName);
    if (byClassName.count(table.className))
        throw std::invalid_argument("research class registered twice: " + table.className);
    // SQLite compares table names without regard to case.
    for (const auto& existing : tables) {
        std::string other = existing.tableName;
        std::transform(other.begin(), other.end(), other.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (other == lowered)
            throw std::invalid_argument("research table registered twice: " + table.tableName);
    }

    std::set<std::string> seen;
    // Service names go in as written, while declared columns are lowered first, so a service
    // column must be named in lower case for a clash to be noticed.
    for (const auto& column : ServiceColumns()) seen.insert(column.name);
    for (const auto& column : TrailingServiceColumns()) seen.insert(column.name);
    for (const auto& column : table.columns) {
        if (!IsValidIdentifier(column.name))
            throw std::invalid_argument("column name of " + table.className +
                                        " is not a plain identifier: " + column.name);
        std::string key = column.name;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // insert() reports false for a key already present, which catches both kinds of clash:
        // "ID" against the service column "id", and "Score" after "score".
        if (!seen.insert(key).second)
            throw std::invalid_argument("column " + column.name + " of " + table.className +
                                        " is declared twice or clashes with a service column");
    }

    // The size before push_back is the position the new table is about to take: 0 for the first, 1
    // for the second. Both maps must be filled before the table is moved from.
    byClassName.emplace(table.className, tables.size());
    byTableName.emplace(table.tableName, tables.size());
    tables.push_back(std::move(table));
}

// Null means the class is not declared, which RowConverter::Convert takes as the sign to keep the
// row as JSON. A found pointer leads into `tables` and must not outlive the registry.
const TableDefinition* SchemaRegistry::FindByClassName(std::string_view className) const {
    auto found = byClassName.find(className);
    return found == byClassName.end() ? nullptr : &tables[found->second];
}

const TableDefinition* SchemaRegistry::FindByTableName(std::string_view tableName) const {
    auto found = byTableName.find(tableName);
    return found == byTableName.end() ? nullptr : &tables[found->second];
}

}  // namespace platform_server
