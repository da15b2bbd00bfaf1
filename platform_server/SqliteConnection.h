#pragma once
// An open SQLite database file. Statements are prepared once and kept by name.
#include "platform_server/SqliteStatement.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace platform_server {

class SqliteConnection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    SqliteConnection(const std::filesystem::path& file, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Prepares, runs and discards one statement of fixed text (schema set-up, pragmas).
    void Execute(const std::string& sql);
    // The statement kept under `name`, prepared from `sql` the first time it is asked for.
    SqliteStatement& Cached(const std::string& name, const std::string& sql);
    std::int64_t LastInsertId() const;
    sqlite3* Handle() const { return db; }

    // "name" with embedded quotes doubled; used only for names that come from the schema.
    static std::string QuoteIdentifier(const std::string& name);

private:
    sqlite3* db = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>> statements;
};

}  // namespace platform_server
