// A row of every research table saved through the data manager into the real platform server lands
// in its table, under its declared columns, with the values it was saved with.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/FieldJsonWriter.h"
#include "platform_server/SchemaRegistry.h"
#include "research_client/DataManager.h"
#include "research_client/DatabaseSchema.h"
#include "telemetry/AppSettings.h"
#include "telemetry/DistrationState.h"
#include "telemetry/Feedback.h"
#include "telemetry/FoodState.h"
#include "telemetry/IFSAEvent.h"
#include "telemetry/LocationState.h"
#include "telemetry/ObjectState.h"
#include "telemetry/ReminderEvent.h"
#include "telemetry/TrelisState.h"
#include "telemetry/UserAction.h"
#include "tests/research_client/ResearchFixture.h"
#include "tests/support/PlatformServerFixture.h"

namespace velmora_tests {
namespace {

using Orv::DataCollection::DataManager;
using Tov = Orv::Trelis::Tov::VelmoraGameDatabase_tov;

// Every row of a table, each as its values in the order of `columns` (NULL as "NULL").
std::vector<std::vector<std::string>> ReadRows(const std::filesystem::path& database,
                                               const std::string& table,
                                               const std::vector<std::string>& columns) {
    // Builds the query from the given names. For the columns uid and pid of user_action it reads
    // SELECT "uid", "pid" FROM "user_action" ORDER BY id. The names are quoted so that they are
    // taken as identifiers, and ordering by id makes the result repeatable.
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", \"" : "\"") + columns[i] + "\"";
    sql += " FROM \"" + table + "\" ORDER BY id";
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    // Opened read-only, so a wrong path fails here instead of creating an empty database. SQLite
    // can hand back a handle even when opening fails, which is why the failure branch closes it
    // too.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << database;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    // A missing table or column is usually caught at this step. It is recorded as a test failure,
    // and the function returns no rows.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    } else {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                // SQLite converts numbers to text here, so 87 is read as "87", and a null pointer
                // stands for SQL NULL. The text belongs to the statement and lasts only until the
                // next step, so it is copied into the row at once.
                const auto* text = sqlite3_column_text(statement, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(std::move(row));
        }
    }
    // After a failed prepare the statement is still null, and finalizing null does nothing, so
    // both paths share this cleanup. The statement goes before the connection, because
    // sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// How the server stores a sent JSON value: bools as 0/1, names and text as text, numbers as numbers.
std::string Stored(const nlohmann::ordered_json& value) {
    // The order of the checks matters for the result: dump would turn true into "true" and put
    // quotes around a string, so both are handled before it. A number such as 87 falls through and
    // becomes "87".
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

// Gives each test its own running platform server, with the client pointed at it and a session
// already stored, so a test can save at once.
class TableSaveTest : public ResearchClientTest {
protected:
    void SetUp() override {
        ResearchClientTest::SetUp();
        // The server has to be started before its address is passed to the client, and both come
        // before the session is stored.
        server = std::make_unique<test_support::PlatformServerFixture>();
        server->Start();
        PointAt(server->BaseUrl());
        StoreSession("anon-session-token", "anon");
    }
    void TearDown() override {
        // The base fixture is torn down while the server still exists; only then is the server
        // released.
        ResearchClientTest::TearDown();
        server.reset();
    }

    // Saves the row, waits for the service's answer and checks the one stored row of its table.
    template <class Row>
    void SaveAndExpectStored(const Row& row) {
        const auto schema = Orv::Trelis::TableSchema::Of<Row>();
        SCOPED_TRACE(schema.className);
        auto save = DataManager::Save(row);
        const auto answer = Finish(save);
        ASSERT_TRUE(answer.success) << answer.code;
        EXPECT_GT(answer.data.insert_id, 0);

        // The expected values come from writing the same row as JSON, so fields the test leaves
        // unset are compared too, with whatever value they are written with.
        const auto sent = engine::FieldJsonWriter::Write(row);
        std::vector<std::string> columns, expected;
        for (const auto& column : schema.columns) {
            columns.push_back(column.name);
            // A declared column missing from the written JSON makes at throw, which fails the test
            // instead of skipping the column.
            expected.push_back(Stored(sent.at(column.name)));
        }
        columns.push_back("extra_data");
        expected.push_back("NULL");  // nothing beyond the declared columns
        const auto rows = ReadRows(server->DatabasePath(), schema.tableName->tableName, columns);
        // Must hold before rows[0] is read, since ReadRows returns an empty list when the query
        // fails.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], expected);
        // The count covers the whole database, so it also shows that none of the rows saved
        // earlier in the test ended up in unmapped_rows.
        EXPECT_EQ(ReadColumn(server->DatabasePath(), "SELECT count(*) FROM unmapped_rows"),
                  std::vector<std::string>{"0"});
    }

    std::unique_ptr<test_support::PlatformServerFixture> server;
};

TEST_F(TableSaveTest, ARowOfEveryTableLandsInItsOwnTableWithItsColumns) {
    Tov::UserAction action;
    action.uid = 12;
    action.recipe_id = 3;
    action.module_id = 1;
    action.event_id = Tov::EventTypes::PICK_UP_OBJECT;
    action.current_location_id = Tov::LocationEnum::FRIDGE;
    action.reminder_on_screen = Tov::ReminderOnScreen::CHECKDONENESS;
    action.distraction_present = 2;
    action.object_in_hand = Tov::InGameObjectTypes::MEAT_CHICKEN;
    action.fridge_open = true;
    action.timer_time = 87;
    action.user_initiated_action_boolean = true;
    action.pid = "P-17";
    SaveAndExpectStored(action);
    // Elsewhere the expected value is derived from the row's own JSON. This literal fixes the
    // stored form independently: an enumeration is kept by name, not by number.
    EXPECT_EQ(ReadColumn(server->DatabasePath(), "SELECT event_id FROM user_action"),
              std::vector<std::string>{"PICK_UP_OBJECT"});

    // The empty braces initialise the base part of the record; the values after them follow the
    // order of declaration, here language, music volume 70 and sfx volume 35.
    SaveAndExpectStored(Tov::AppSettings{{}, Tov::Language::English, 70, 35});
    SaveAndExpectStored(Tov::Feedback{{}, 40, Tov::FeedbackType::CLEAN_TOOLS_WITH_DETERGANT, 2, 3});

    // Saved once as a row of its own, then reused as the shared part of the four state records
    // below.
    Tov::TrelisState state;
    state.user_action_id = 41;
    state.contaminated = true;
    state.contaminated_by = Tov::InGameObjectTypes::MEAT_PORK;
    state.contaminiated_since = 250;
    state.contaminated_ref = 39;
    state.location_id = Tov::LocationEnum::COUNTER_TOP_3;
    SaveAndExpectStored(state);

    Tov::LocationState sink;
    // Assigning through a reference to the base copies only the TrelisState part, such as
    // user_action_id 41 and contaminated_ref 39. The record's own fields are left alone and are
    // set afterwards.
    static_cast<Tov::TrelisState&>(sink) = state;
    sink.type = Tov::InGameObjectTypes::SINK;
    sink.state_visual = Tov::StateVisual::LOOKS_DIRTY;
    sink.state_water = Tov::StateWater::FULL;
    sink.state_soap = Tov::StateSoap::SOAPY;
    sink.state_stove = Tov::StateStove::NONE;
    SaveAndExpectStored(sink);

    Tov::FoodState food;
    static_cast<Tov::TrelisState&>(food) = state;
    food.type = Tov::InGameObjectTypes::VEGI_BROCOLI;
    food.category = Tov::FoodCategory::VEGGIE_CUT;
    food.state = Tov::FoodStateEnum::FRIED;
    food.done_boolean = true;
    food.washed = true;
    SaveAndExpectStored(food);

    Tov::ObjectState knife;
    static_cast<Tov::TrelisState&>(knife) = state;
    knife.type = Tov::ActionTypes::PREP_KNIFE;
    knife.category = Tov::ActionCategories::PREPARING;
    knife.state_visual = Tov::StateVisualObjectState::COVERED_WITH_WATER_AND_DETERGENT;
    SaveAndExpectStored(knife);

    Tov::DistrationState bread;
    static_cast<Tov::TrelisState&>(bread) = state;
    bread.distraction_type = Tov::distractionType::TRASH_BREAD;
    bread.active_time = 3200;
    bread.counter = 2;
    SaveAndExpectStored(bread);

    // After the base part come subtype 71, the type, user_action_uid 44 and correct_handling.
    SaveAndExpectStored(
        Tov::IFSAEvent{{},
                       71,
                       Tov::IfsaType::CHECK_WITH_A_THERMOMETER_THAT_MEAT_AND_POULTRY_ARE_THOROUGHLY_COOKED,
                       44,
                       true});
    SaveAndExpectStored(Tov::ReminderEvent{{}, 45, 2, Tov::ReminderOnScreen::CLEAN_HANDS, true});

    // Each row went under its class name, in order: one request each, or in batches where the
    // platform offers them.
    std::vector<std::string> sentNames;
    // A single save carries table_name at the top level of its body, whereas a batch nests it in
    // the envelope of each row. Both forms are flattened into one list, so the comparison below
    // does not depend on which of the two was used.
    for (const auto& post : RequestsTo("/trelis/save"))
        sentNames.push_back(nlohmann::json::parse(post.body)["table_name"].get<std::string>());
    for (const auto& post : RequestsTo("/trelis/saveBatch")) {
        const auto batch = nlohmann::json::parse(post.body);
        for (const auto& row : batch.at("rows"))
            sentNames.push_back(row["envelope"]["table_name"].get<std::string>());
    }
    // The names sent are class names, not stored table names: DistrationState is sent, while its
    // row lands in distraction_state. The ten entries follow the order of the ten saves above.
    EXPECT_EQ(sentNames, (std::vector<std::string>{"UserAction", "AppSettings", "Feedback", "TrelisState",
                                                   "LocationState", "FoodState", "ObjectState",
                                                   "DistrationState", "IFSAEvent", "ReminderEvent"}));
}

TEST_F(TableSaveTest, EveryStoredTableHasTheDeclaredColumnsBetweenTheServiceColumns) {
    // The server creates its tables at start; their columns come from the declarations.
    for (const auto& table : Orv::Trelis::DatabaseSchema::Of<Tov>().tables) {
        SCOPED_TRACE(table.className);
        std::vector<std::string> expected;
        // The expected order is the leading service columns, then the declared ones, then the
        // trailing service columns. A column in the wrong group fails even if its name is right.
        for (const auto& column : platform_server::SchemaRegistry::ServiceColumns())
            expected.push_back(column.name);
        for (const auto& column : table.columns) expected.push_back(column.name);
        for (const auto& column : platform_server::SchemaRegistry::TrailingServiceColumns())
            expected.push_back(column.name);
        EXPECT_EQ(ReadColumn(server->DatabasePath(), "SELECT name FROM pragma_table_info('" +
                                                         table.tableName->tableName + "') ORDER BY cid"),
                  expected);
    }
}

}  // namespace
}  // namespace velmora_tests
