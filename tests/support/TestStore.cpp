/*
 * Gives a server test its database and runs SQL on it: a SQLite file, or a PostgreSQL database
 * made for the test. The URL from the environment picks the kind, and the constructor then settles
 * location and, for PostgreSQL, databaseName. From then on an empty databaseName marks a SQLite
 * store, and Query, Execute and Columns branch on it. Both query helpers open and close a
 * connection of their own per call, hand back text with nullopt for NULL, and throw
 * std::runtime_error on failure.
 */
#include "tests/support/TestStore.h"

#include <sqlite3.h>
#ifdef VELMORA_TEST_WITH_POSTGRES
#include <libpq-fe.h>
#endif

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace test_support {

namespace {

// An unset variable reads as an empty URL, for which Postgres() is false, so the tests run on
// SQLite.
std::string ServerUrl() {
    const char* url = std::getenv("VELMORA_TEST_STORE_URL");
    return url ? url : "";
}

// The URL with its database name (the path after the authority) replaced.
std::string WithDatabase(const std::string& url, const std::string& name) {
    const auto authority = url.find("://") + 3;
    const auto slash = url.find('/', authority);
    const auto query = url.find('?', authority);
    const auto start = slash == std::string::npos || (query != std::string::npos && slash > query)
                           ? (query == std::string::npos ? url.size() : query)
                           : slash;
    const auto end = query == std::string::npos ? url.size() : query;
    return url.substr(0, start) + "/" + name + (end < url.size() ? url.substr(end) : "");
}

#ifdef VELMORA_TEST_WITH_POSTGRES
// SQLite shows a whole REAL as "96.0", PostgreSQL a DOUBLE PRECISION as "96": the tests compare
// SQLite's text.
std::string ShownLikeSqlite(std::string text, unsigned type) {
    constexpr unsigned kFloat8 = 701;
    // "96" becomes "96.0"; "96.5", "1e+20", "NaN" and "Infinity" hold one of these characters and
    // stay as they are.
    if (type == kFloat8 && text.find_first_of(".eEnN") == std::string::npos) text += ".0";
    return text;
}

std::vector<TestStore::Row> PostgresQuery(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // Copied first, because the text belongs to the connection that PQfinish frees.
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot connect to the test database: " + message);
    }
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    PGresult* result = PQexec(connection, sql.c_str());
    const auto status = PQresultStatus(result);
    // A statement without a result set, such as CREATE DATABASE, ends in PGRES_COMMAND_OK and
    // gives no rows.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        PQfinish(connection);
        throw std::runtime_error("bad test query: " + message);
    }
    std::vector<TestStore::Row> rows;
    for (int r = 0; r < PQntuples(result); ++r) {
        TestStore::Row row;
        for (int c = 0; c < PQnfields(result); ++c)
            row.push_back(PQgetisnull(result, r, c) ? std::nullopt
                                                    : std::optional<std::string>(ShownLikeSqlite(
                                                          PQgetvalue(result, r, c), PQftype(result, c))));
        rows.push_back(std::move(row));
    }
    PQclear(result);
    PQfinish(connection);
    return rows;
}
#endif

std::vector<TestStore::Row> SqliteQuery(const std::string& file, const std::string& sql, bool write) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open the test database");
    }
    // The server may hold a lock on the same file; wait up to 2 s for it instead of failing at
    // once.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("bad test query: " + message);
    }
    std::vector<TestStore::Row> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        TestStore::Row row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = sqlite3_column_text(statement, i);
            row.push_back(text ? std::optional<std::string>(reinterpret_cast<const char*>(text))
                               : std::nullopt);
        }
        rows.push_back(std::move(row));
    }
    // The loop also ends on an error, so the message is taken before the handle closes and step is
    // judged after the cleanup.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (step != SQLITE_DONE) throw std::runtime_error("test query failed: " + message);
    return rows;
}

}  // namespace

bool TestStore::Postgres() {
    const std::string url = ServerUrl();
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

TestStore::TestStore(std::filesystem::path file) : location(file.string()) {
    if (!Postgres()) return;
#ifdef VELMORA_TEST_WITH_POSTGRES
    static std::atomic<int> made{0};
    // The process id separates test programs running side by side, the counter the stores within
    // one: process 4321's second store is "velmora_test_4321_2".
    databaseName = "velmora_test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
    PostgresQuery(ServerUrl(), "CREATE DATABASE " + databaseName);
    location = WithDatabase(ServerUrl(), databaseName);
#else
    throw std::runtime_error(
        "VELMORA_TEST_STORE_URL names PostgreSQL, but the tests were built without libpq");
#endif
}

TestStore::~TestStore() {
#ifdef VELMORA_TEST_WITH_POSTGRES
    if (databaseName.empty()) return;
    try {
        // Sent over the server URL's own database, since PostgreSQL refuses to drop the one a
        // session is connected to. FORCE ends sessions still open on it, and a failure is
        // swallowed because a destructor must not throw.
        PostgresQuery(ServerUrl(), "DROP DATABASE IF EXISTS " + databaseName + " WITH (FORCE)");
    } catch (...) {
    }
#endif
}

std::vector<TestStore::Row> TestStore::Query(const std::string& sql) const {
#ifdef VELMORA_TEST_WITH_POSTGRES
    if (!databaseName.empty()) return PostgresQuery(location, sql);
#endif
    // Opened read-only, so a writing statement throws here; Execute is the way to change a SQLite
    // store.
    return SqliteQuery(location, sql, false);
}

bool TestStore::Execute(const std::string& sql) const {
    try {
#ifdef VELMORA_TEST_WITH_POSTGRES
        if (!databaseName.empty()) {
            PostgresQuery(location, sql);
            return true;
        }
#endif
        SqliteQuery(location, sql, true);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::vector<std::string> TestStore::Columns(const std::string& table) const {
    // The name is one of the test's own tables, never outside input.
    const auto rows =
        databaseName.empty()
            ? Query("SELECT name FROM pragma_table_info('" + table + "')")
            : Query(
                  "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                  "AND table_name = '" +
                  table + "' ORDER BY ordinal_position");
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.at(0).value_or(""));
    return names;
}

}  // namespace test_support
