#pragma once
// The database a server test runs on. By default a SQLite file; when VELMORA_TEST_STORE_URL is a
// postgresql:// URL (scripts/with-postgres.sh sets one), a fresh database made on that server for
// this one test and dropped after it. Query reads what the server stored, either way.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class TestStore {
public:
    using Row = std::vector<std::optional<std::string>>;

    // `file` is the SQLite file used when no PostgreSQL server is given.
    explicit TestStore(std::filesystem::path file);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // Whether this run's tests go to PostgreSQL.
    static bool Postgres();

    // What "--db" (or the "db" setting) names: the file's path or the database's URL.
    const std::string& Location() const { return location; }
    // Throws std::runtime_error for a statement the database refuses.
    std::vector<Row> Query(const std::string& sql) const;
    // Runs one statement; false when the database refused it.
    bool Execute(const std::string& sql) const;
    // A table's column names, in table order.
    std::vector<std::string> Columns(const std::string& table) const;

private:
    std::string location;
    std::string databaseName;  // the PostgreSQL database made for this test
};

}  // namespace test_support
