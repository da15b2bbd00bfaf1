#pragma once
// One prepared SQLite statement. Values reach SQL only through Bind.
#include "platform_server/PlatformStore.h"

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform_server {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binding is 1-based, as in SQLite.
    SqliteStatement& Bind(int index, const CellValue& value);
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, const std::string& value);
    SqliteStatement& BindNull(int index);
    template <typename T>
    SqliteStatement& Bind(int index, const std::optional<T>& value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    // True while a row is available; false when done. Throws StoreError on failure.
    bool Step();
    // Runs a statement that returns no rows and resets it.
    void Run();
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int index) const;
    bool IsNull(int index) const;
    std::int64_t Integer(int index) const;
    std::string Text(int index) const;
    // The column as CSV text: integers in decimal, reals in their shortest exact form.
    std::optional<std::string> AsText(int index) const;

private:
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

}  // namespace platform_server
