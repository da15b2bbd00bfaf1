/*
 * Opens a database file, runs statements on it and keeps prepared ones by name for reuse until the
 * connection closes.
 */
#include "platform_server/SqliteConnection.h"

#include <sqlite3.h>

namespace platform_server {

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Mode mode) {
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (mode == Mode::ReadOnly && !std::filesystem::exists(file))
        throw StoreError("database file not found: " + file.string());
    if (sqlite3_open_v2(file.string().c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the message must be read
        // before closing it. The close is done here because a throwing constructor does not run
        // the destructor.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw StoreError("cannot open database " + file.string() + ": " + message);
    }
    // A locked database is retried for up to five seconds before SQLite reports it as busy.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
}

SqliteConnection::~SqliteConnection() {
    // Statements go first, because sqlite3_close refuses to close while prepared ones remain.
    statements.clear();
    sqlite3_close(db);
}

void SqliteConnection::Execute(const std::string& sql) {
    SqliteStatement statement(db, sql);
    while (statement.Step()) {
    }
}

SqliteStatement& SqliteConnection::Cached(const std::string& name, const std::string& sql) {
    auto found = statements.find(name);
    // `sql` is ignored once the name is known, so a name must stand for one text only.
    if (found != statements.end()) return *found->second;
    auto inserted = statements.emplace(name, std::make_unique<SqliteStatement>(db, sql));
    return *inserted.first->second;
}

std::int64_t SqliteConnection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db);
}

std::string SqliteConnection::QuoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace platform_server
