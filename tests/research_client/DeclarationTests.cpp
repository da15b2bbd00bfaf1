/*
 * Checks how C++ types are read into descriptions of database tables. The declarations of a
 * database or table type are turned into plain data, made of columns and their markers, and the
 * tests compare this with the expected names, types and order, in part also in its JSON form. A
 * declaration that lacks its marker or contradicts itself has to throw. The last test loads the
 * packaged settings through a loader that keeps its result, so there the root is set first, then
 * the loader is reset, and only then are the settings read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestRows.h"
#include "core/SettingsLoader.h"
#include "engine/platform/Resources.h"
#include "research_client/TrelisSettings.h"

namespace velmora_tests {
namespace {

// A marker without a version is legal and gives an empty optional; only a type with no marker at
// all throws, and the message names that type.
TEST(GameDefinition, ReadsTheMarkerOrNamesTheTypeWithout) {
    auto current = GameDefinitionAttribute::GetFromGame<KitchenTestDatabase>();
    EXPECT_EQ(current.slug, "velmora");
    EXPECT_EQ(current.version, std::optional<std::string>("tov"));
    auto older = GameDefinitionAttribute::GetFromGame<OldKitchenTestDatabase>();
    EXPECT_EQ(older.slug, "velmora");
    EXPECT_FALSE(older.version.has_value());

    try {
        GameDefinitionAttribute::GetFromGame<UndeclaredDatabase>();
        FAIL() << "a type without the marker must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Type UndeclaredDatabase does not have a GameDefinitionAttribute");
    }
}

TEST(StandardTables, CarryTheirNamesKeysColumnsAndMarkersInOrder) {
    const DatabaseSchema standard = TrelisGameDatabase::StandardTables();
    struct Case {
        std::string className;
        std::string tableName;
        std::vector<std::string> columns;
    };
    const std::vector<Case> cases{
        {"SessionsTable",
         "sessions",
         {"id", "game_id", "install_id", "user_id", "metric_id", "session_token", "auth_type",
          "gp_version_id", "created_at", "updated_at", "data_marker"}},
        {"SessionMetricTable",
         "session_metric",
         {"id", "device_model", "operating_system", "touch_support", "resolution_width", "resolution_height",
          "dpi", "created_at", "updated_at"}},
        {"ErrorLog", "error_log", {"id", "message", "post_data", "created_at", "updated_at"}},
        {"EventsTable",
         "events",
         {"id", "session_id", "package_id", "label", "value", "client_time", "game_time", "created_at",
          "updated_at"}},
        {"PackagesTable", "packages", {"id", "size", "session_id", "created_at", "updated_at"}},
    };
    // Stops the test on a different count, since the loop indexes both lists with the same i.
    ASSERT_EQ(standard.tables.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TableSchema& table = standard.tables[i];
        SCOPED_TRACE(cases[i].className);
        EXPECT_EQ(table.className, cases[i].className);
        // The table name and the key may be absent, so each is asserted before it is read.
        ASSERT_TRUE(table.tableName);
        EXPECT_EQ(table.tableName->tableName, cases[i].tableName);
        ASSERT_TRUE(table.primaryKey);
        EXPECT_EQ(table.primaryKey->key, "id");
        EXPECT_EQ(table.kind, TrelisTableKind::TrelisMysqlTable);
        std::vector<std::string> names;
        for (const auto& column : table.columns) names.push_back(column.name);
        EXPECT_EQ(names, cases[i].columns);
        // These rules hold for all five tables: an unsigned id counted up by the database,
        // created_at filled by default, and updated_at set again on each change.
        EXPECT_TRUE(table.FindColumn("id")->IsAutoIncrement());
        EXPECT_EQ(table.FindColumn("id")->type, TrelisColumnType::UInt32);
        EXPECT_EQ(table.FindColumn("created_at")->DefaultValue(),
                  std::optional<std::string>("CURRENT_TIMESTAMP()"));
        EXPECT_EQ(table.FindColumn("updated_at")->OnUpdate(),
                  std::optional<std::string>("CURRENT_TIMESTAMP()"));
        EXPECT_EQ(table.FindColumn("updated_at")->type, TrelisColumnType::DateTime);
    }

    // Marker order is kept as declared, and the few special columns say what they are.
    const auto& sessions = *standard.FindByClassName("SessionsTable");
    const auto& updated = sessions.FindColumn("updated_at")->markers;
    ASSERT_EQ(updated.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<OnUpdateAttribute>(updated[0]));
    EXPECT_TRUE(std::holds_alternative<DefaultValueAttribute>(updated[1]));
    // Defaults are kept as SQL text, so the quotes belong to '0'. In the same way the package_id
    // default below is the word NULL, which is not the same as having no default.
    EXPECT_EQ(sessions.FindColumn("data_marker")->DefaultValue(), std::optional<std::string>("'0'"));
    EXPECT_TRUE(sessions.FindColumn("user_id")->IsNullable());
    EXPECT_FALSE(sessions.FindColumn("game_id")->IsNullable());

    const auto& errors = *standard.FindByClassName("ErrorLog");
    const auto& postData = errors.FindColumn("post_data")->markers;
    ASSERT_EQ(postData.size(), 2u);
    // std::get throws when the first marker is of another kind, so the order is checked as well as
    // the type.
    EXPECT_EQ(std::get<DatatypeAttribute>(postData[0]).type, "TEXT");
    EXPECT_TRUE(std::holds_alternative<NullableAttribute>(postData[1]));

    const auto& events = *standard.FindByClassName("EventsTable");
    EXPECT_EQ(events.FindColumn("client_time")->Datatype(), std::optional<std::string>("bigint(20)"));
    EXPECT_EQ(events.FindColumn("client_time")->type, TrelisColumnType::UInt64);
    EXPECT_EQ(events.FindColumn("package_id")->DefaultValue(), std::optional<std::string>("NULL"));
    EXPECT_EQ(events.FindColumn("game_time")->type, TrelisColumnType::Float);
    EXPECT_TRUE(events.FindColumn("label")->markers.empty());
}

TEST(GameTables, AreReadFromTheirFieldsWithKindAndEnumerationNames) {
    const DatabaseSchema schema = DatabaseSchema::Of<KitchenTestDatabase>();
    EXPECT_EQ(schema.className, "KitchenTestDatabase");
    ASSERT_TRUE(schema.gameDefinition);
    ASSERT_EQ(schema.tables.size(), 2u);

    const TableSchema& actions = schema.tables[0];
    EXPECT_EQ(actions.className, "UserAction");
    EXPECT_EQ(actions.tableName->tableName, "user_action");
    // The standard tables name a key; this one does not, and the schema leaves it empty instead of
    // assuming one.
    EXPECT_FALSE(actions.primaryKey);
    EXPECT_EQ(actions.kind, TrelisTableKind::FullTrelisTable);
    EXPECT_EQ(schema.tables[1].kind, TrelisTableKind::SessionedTrelisTable);
    ASSERT_EQ(actions.columns.size(), 4u);
    EXPECT_EQ(actions.columns[0].type, TrelisColumnType::Int32);
    EXPECT_EQ(actions.columns[1].type, TrelisColumnType::Enum);
    EXPECT_EQ(actions.columns[1].enumTypeName, "EventTypes");
    EXPECT_EQ(actions.columns[1].enumNames,
              (std::vector<std::string>{"NONE", "GAME_START", "PICK_UP_OBJECT"}));
    EXPECT_EQ(actions.columns[2].type, TrelisColumnType::Bool);
    EXPECT_EQ(actions.columns[3].type, TrelisColumnType::Text);
    for (const auto& column : actions.columns) EXPECT_TRUE(column.markers.empty()) << column.name;

    // What tools read: the same facts as JSON.
    const auto exported = schema.ToJson();
    EXPECT_EQ(exported["slug"], "velmora");
    EXPECT_EQ(exported["version"], "tov");
    EXPECT_EQ(exported["tables"][0]["table_name"], "user_action");
    EXPECT_EQ(exported["tables"][0]["kind"], "FullTrelisTable");
    EXPECT_EQ(exported["tables"][0]["columns"][1]["names"][2], "PICK_UP_OBJECT");
    const auto standard = TrelisGameDatabase::StandardTables().ToJson();
    // Counting from 0, column 9 of SessionsTable is updated_at: id is 0 and created_at is 8. Its
    // markers keep the declared order, OnUpdate before the default.
    EXPECT_EQ(standard["tables"][0]["columns"][9]["markers"][0]["marker"], "OnUpdate");
    EXPECT_EQ(standard["tables"][0]["columns"][9]["markers"][1]["defaultValue"], "CURRENT_TIMESTAMP()");
}

// Its one field is uid, but Describe puts a marker on uuid. TableSchema::Of has to notice that the
// marker has no column to go to, and not just drop it.
struct Misdescribed : TrelisMysqlTable {
    int uid = 0;
    void Fields(engine::FieldVisitor& v) { v.Field("uid", uid); }
    static void Describe(TableDescription& d) { d.Column("uuid", NullableAttribute()); }
};

TEST(GameTables, AMarkerOnAnUndeclaredColumnIsAnError) {
    EXPECT_THROW(TableSchema::Of<Misdescribed>(), std::logic_error);
}

TEST(TrelisSettingsAsset, LoadsThePackagedAssetOrSaysItIsMissing) {
    using Orv::SettingsLoader;
    using Orv::Trelis::TrelisSettings;
    const auto packaged = std::filesystem::path(VELMORA_BINARY_DIR) / "resources";
    // The root is set before the reset: the loader keeps the settings it has loaded, so without a
    // reset Get could return those of an earlier root.
    engine::Resources::SetRoot(packaged);
    SettingsLoader<TrelisSettings>::Reset();
    EXPECT_FALSE(TrelisSettings::Get().trelisVersion.empty());
    EXPECT_FALSE(TrelisSettings::Get().trelisDisabled);
    EXPECT_EQ(TrelisSettings{}.GetResourceDir(), "Orv/TrelisSettings");
    EXPECT_EQ(TrelisSettings{}.GetAssetDir(), "Assets/Resources/Orv/TrelisSettings.asset");

    // The folder is made but left empty, so it is the asset that is missing and not the root.
    const auto empty = std::filesystem::temp_directory_path() / "velmora-no-resources";
    std::filesystem::create_directories(empty);
    engine::Resources::SetRoot(empty);
    SettingsLoader<TrelisSettings>::Reset();
    try {
        TrelisSettings::Get();
        FAIL() << "a missing asset must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "could not the resource");
    }
    // Both are put back for tests that run later in the same process, which would otherwise look
    // in the empty folder.
    engine::Resources::SetRoot({});
    SettingsLoader<TrelisSettings>::Reset();
}

}  // namespace
}  // namespace velmora_tests
