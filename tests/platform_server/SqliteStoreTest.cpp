// The store on its own (SQLite, or PostgreSQL when the run names one): all-or-nothing saves and
// databases made by an older schema.
#include "platform_server/PlatformStores.h"
#include "platform_server/SqlitePlatformStore.h"
#include "tests/support/TestStore.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform_server;

namespace {

// Opens stores on a database in a temporary folder and checks that a failed save leaves nothing
// behind, that a wider schema adds columns to an existing table, and that read-only opening makes
// no file. A test builds a schema, opens the store with it and saves items whose values follow the
// schema's column order. The folder is declared first in each test, so it is removed only after
// the store and database objects are gone.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-store-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X in place, so it needs the string's own
        // buffer, and path is taken from it afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path = pattern;
    }
    ~TempFolder() {
        // With an error_code, remove_all reports a filesystem failure there instead of throwing
        // out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

std::shared_ptr<SchemaRegistry> Schema(std::vector<ColumnDefinition> columns) {
    auto schema = std::make_shared<SchemaRegistry>();
    schema->Register({"Score", "score", std::move(columns)});
    return schema;
}

// Returns -1 for a table the store does not list, so a missing table cannot pass for an empty one
// where a test expects 0.
std::int64_t Rows(PlatformStore& store, const std::string& table) {
    for (const auto& summary : store.ListTables())
        if (summary.name == table) return summary.rows;
    return -1;
}

// The values carry no column names and must stand in the order of the table's columns, as 7 and
// "kitchen" do for points and level_name.
SaveItem ScoreItem(const TableDefinition* table, std::vector<CellValue> values) {
    SaveItem item;
    item.row = ResearchRow{table, std::move(values), std::nullopt};
    item.clientTime = 1;
    return item;
}

}  // namespace

TEST(PlatformStore, ASaveThatFailsPartWayStoresNothing) {
    TempFolder folder;
    test_support::TestStore database(folder.path / "store.db");
    auto schema = Schema({{"points", ColumnType::Int32}});
    const auto opened = OpenPlatformStore(database.Location(), schema);
    PlatformStore& store = *opened;

    // The second row names a table this file does not have, so its insert fails after the session,
    // the package and the first row have been written inside the transaction.
    const TableDefinition missing{"Ghost", "ghost", {{"points", ColumnType::Int32}}};
    SaveRequest request;
    request.idempotencyKey = "k1";
    request.newSession =
        NewSession{"digest", 42, "install", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    request.gameId = 42;
    request.installId = "install";
    request.asPackage = true;
    request.receivedAt = "2026-12-23T00:00:00.000Z";
    request.items.push_back(ScoreItem(schema->FindByClassName("Score"), {std::int64_t{5}}));
    request.items.push_back(ScoreItem(&missing, {std::int64_t{6}}));
    EXPECT_THROW(store.Save(request), StoreError);
    for (const char* table : {"score", "sessions", "packages", "idempotency_keys"})
        EXPECT_EQ(Rows(store, table), 0) << table;

    // The same request without the bad row goes through, key and all: the failed one left no trace.
    request.items.pop_back();
    const SaveResult result = store.Save(request);
    EXPECT_FALSE(result.duplicate);
    EXPECT_EQ(Rows(store, "score"), 1);
    // The key k1 is stored by now, so the repeat is reported as a duplicate and the score table
    // stays at one row.
    EXPECT_TRUE(store.Save(request).duplicate);
    EXPECT_EQ(Rows(store, "score"), 1);
}

TEST(PlatformStore, AnOlderDatabaseGainsNewlyDeclaredColumnsAndKeepsItsRows) {
    TempFolder folder;
    test_support::TestStore database(folder.path / "store.db");
    {
        // The inner scope ends this store's life before the same database is opened again with the
        // wider schema.
        auto schema = Schema({{"points", ColumnType::Int32}});
        const auto store = OpenPlatformStore(database.Location(), schema);
        SaveRequest request;
        // Here the session is opened by a call of its own and Save gets its id, while the test
        // above lets Save create it through newSession.
        request.sessionId = store->OpenSession(
            {"digest", 42, "install", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        request.receivedAt = "2026-12-23T00:00:00.000Z";
        request.items.push_back(ScoreItem(schema->FindByClassName("Score"), {std::int64_t{5}}));
        store->Save(request);
    }
    auto schema = Schema({{"points", ColumnType::Int32}, {"level_name", ColumnType::Text}});
    const auto store = OpenPlatformStore(database.Location(), schema);
    SaveRequest request;
    // The session opened in the block above was the first in this database and has id 1, so the
    // new row joins it.
    request.sessionId = 1;
    request.receivedAt = "2026-12-23T00:00:01.000Z";
    request.items.push_back(
        ScoreItem(schema->FindByClassName("Score"), {std::int64_t{7}, std::string("kitchen")}));
    store->Save(request);

    std::vector<std::string> rows;
    // The older row has null in the added column; coalesce turns it into "-", so the two rows read
    // 5/- and 7/kitchen.
    for (const auto& row : database.Query("SELECT points, coalesce(level_name, '-') FROM score ORDER BY id"))
        rows.push_back(row.at(0).value_or("") + "/" + row.at(1).value_or(""));
    EXPECT_EQ(rows, (std::vector<std::string>{"5/-", "7/kitchen"}));
}

TEST(SqliteStore, ReadOnlyOpeningNeverCreatesAFile) {
    TempFolder folder;
    EXPECT_THROW(
        SqlitePlatformStore(folder.path / "absent.db", Schema({}), SqlitePlatformStore::Mode::ReadOnly),
        StoreError);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "absent.db"));
}
