// Every research table of both editions: its class name, table name, kind and columns in order, and
// that none carries a key or a column marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "research_client/DatabaseSchema.h"
#include "research_client/GameDefinitionAttribute.h"
#include "research_client/TrelisGameDatabase.h"
#include "telemetry/AppSettings.h"
#include "telemetry/DistrationState.h"
#include "telemetry/Feedback.h"
#include "telemetry/FoodState.h"
#include "telemetry/IFSAEvent.h"
#include "telemetry/LocationState.h"
#include "telemetry/ObjectState.h"
#include "telemetry/ReminderEvent.h"
#include "telemetry/StudyContext.h"
#include "telemetry/TrelisState.h"
#include "telemetry/UserAction.h"
#include "telemetry/V1/AppSettings.h"
#include "telemetry/V1/DistrationState.h"
#include "telemetry/V1/FoodState.h"
#include "telemetry/V1/IFSAEvent.h"
#include "telemetry/V1/LocationState.h"
#include "telemetry/V1/ObjectState.h"
#include "telemetry/V1/OstrelUserLink.h"
#include "telemetry/V1/Recipes.h"
#include "telemetry/V1/ReminderEvent.h"
#include "telemetry/V1/Screens.h"
#include "telemetry/V1/TrelisState.h"
#include "telemetry/V1/UserAction.h"
#include "telemetry/V1/VelmoraGameDatabase.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace {

using Orv::Trelis::DatabaseSchema;
using Orv::Trelis::GameDefinitionAttribute;
using Orv::Trelis::TableSchema;
using Orv::Trelis::TrelisColumnType;
using Orv::Trelis::TrelisTableKind;
using Orv::Trelis::Tov::VelmoraGameDatabase_tov;
using Orv::Trelis::V1::VelmoraGameDatabase;

// One expected column. The type is kept as the string that TypeOf returns for a schema column, so
// both sides compare as plain text and a mismatch prints readable names.
struct Column {
    std::string name;
    std::string type;  // "int", "bool", "text" or the enumeration's name
};

// What one table should declare. ExpectTables pairs each case with the schema table at the same
// index, so the position of a case in its list is part of the expectation.
struct TableCase {
    std::string className;
    std::string tableName;
    TrelisTableKind kind;
    std::vector<Column> columns;
};

// Takes the first list by value and appends to that copy, so shared constants such as
// kStateColumns stay unchanged. The order of the arguments is the expected column order: joining
// the six state columns with the five location columns gives eleven, with user_action_id first and
// state_stove last.
std::vector<Column> Join(std::vector<Column> first, const std::vector<Column>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The six columns that make up trelis_state and also lead the location, food, object and
// distraction tables in both editions. Names are compared as exact strings, so they must be
// spelled as the record declares them.
const std::vector<Column> kStateColumns{
    {"user_action_id", "int"},      {"contaminated", "bool"},    {"contaminated_by", "InGameObjectTypes"},
    {"contaminiated_since", "int"}, {"contaminated_ref", "int"}, {"location_id", "LocationEnum"}};
// Thirteen columns shared by both editions. The older edition expects exactly these, while the
// current one expects a fourteenth, the text column pid, at the end.
const std::vector<Column> kUserActionColumns{
    {"uid", "int"},
    {"recipe_id", "int"},
    {"module_id", "int"},
    {"event_id", "EventTypes"},
    {"current_location_id", "LocationEnum"},
    {"reminder_on_screen", "ReminderOnScreen"},
    {"distraction_present", "int"},
    {"soap_on_hand", "bool"},
    {"object_in_hand", "InGameObjectTypes"},
    {"hands_contaminated", "bool"},
    {"fridge_open", "bool"},
    {"timer_time", "int"},
    {"user_initiated_action_boolean", "bool"},
};
const std::vector<Column> kAppSettingsColumns{
    {"language", "Language"}, {"music_volume", "int"}, {"sfx_volume", "int"}};
const std::vector<Column> kLocationColumns{{"type", "InGameObjectTypes"},
                                           {"state_visual", "StateVisual"},
                                           {"state_water", "StateWater"},
                                           {"state_soap", "StateSoap"},
                                           {"state_stove", "StateStove"}};
// A function rather than a constant because the two editions name the enumeration of the state
// column differently: FoodStateEnum in the current one, FoodStatus in the older. The other four
// columns are the same in both.
std::vector<Column> FoodColumns(const std::string& stateType) {
    return {{"type", "InGameObjectTypes"},
            {"category", "FoodCategory"},
            {"state", stateType},
            {"done_boolean", "bool"},
            {"washed", "bool"}};
}
// Both type and category name enumerations of actions here, whereas the location and food lists
// use InGameObjectTypes for their type column.
const std::vector<Column> kObjectColumns{{"type", "ActionTypes"},
                                         {"category", "ActionCategories"},
                                         {"state_visual", "StateVisualObjectState"},
                                         {"loaction_contaminated", "bool"}};
const std::vector<Column> kDistractionColumns{
    {"distraction_type", "distractionType"}, {"active_time", "int"}, {"counter", "int"}, {"washed", "bool"}};
// This table refers to the action through user_action_uid, not user_action_id as the state,
// feedback and reminder tables do, and the reference comes third instead of first.
const std::vector<Column> kIfsaColumns{
    {"subtype", "int"}, {"type", "IfsaType"}, {"user_action_uid", "int"}, {"correct_handling", "bool"}};

// The eleven tables of the current edition in schema order. A table declared between two others
// needs its case at the same place here, since a shifted list fails for each table after it.
std::vector<TableCase> TovTables() {
    using K = TrelisTableKind;
    return {
        {"UserAction", "user_action", K::FullTrelisTable, Join(kUserActionColumns, {{"pid", "text"}})},
        {"AppSettings", "app_settings", K::SessionedTrelisTable, kAppSettingsColumns},
        {"Feedback",
         "feedback",
         K::SessionedTrelisTable,
         {{"user_action_id", "int"},
          {"feecback_type", "FeedbackType"},
          {"num_correct", "int"},
          {"total_num", "int"}}},
        {"TrelisState", "trelis_state", K::SessionedTrelisTable, kStateColumns},
        {"LocationState", "location_state", K::SessionedTrelisTable, Join(kStateColumns, kLocationColumns)},
        {"FoodState", "food_state", K::SessionedTrelisTable,
         Join(kStateColumns, FoodColumns("FoodStateEnum"))},
        {"ObjectState", "object_state", K::SessionedTrelisTable, Join(kStateColumns, kObjectColumns)},
        {"DistrationState", "distraction_state", K::SessionedTrelisTable,
         Join(kStateColumns, kDistractionColumns)},
        {"IFSAEvent", "ifsa_event", K::SessionedTrelisTable, kIfsaColumns},
        {"ReminderEvent",
         "reminder_event",
         K::SessionedTrelisTable,
         {{"user_action_id", "int"}, {"subtype", "int"}, {"type", "ReminderOnScreen"}, {"appeared", "bool"}}},
        // Our own addition, after the kitchen's ten.
        {"StudyContext",
         "study_context",
         K::SessionedTrelisTable,
         {{"launch_parameters", "text"},
          {"module_id", "int"},
          {"module_index", "int"},
          {"reminder_strategy", "text"},
          {"reminder_parameter", "text"},
          {"language", "text"},
          {"sign_in_type", "text"},
          {"game_version", "text"},
          {"game_commit", "text"},
          {"content_digest", "text"},
          {"device_id", "text"},
          {"accessibility", "text"}}},
    };
}

// The twelve tables of the older edition in their own order, which differs from the current one:
// UserAction comes sixth instead of first. It has OstrelUserLink, Recipes and Screens, and lacks
// Feedback and StudyContext.
std::vector<TableCase> V1Tables() {
    using K = TrelisTableKind;
    // In this edition the eight reminder columns are all integers, even name, type and
    // reminder_text, so a loop over the names fills the list. The current edition's reminder table
    // has four columns with mixed types and is written out in its own case.
    std::vector<Column> reminder;
    for (const char* name : {"user_action_id", "name", "trigger", "type", "multiple", "reminder_text",
                             "reminder_duration", "reminder_displayed"})
        reminder.push_back({name, "int"});
    return {
        {"AppSettings", "app_settings", K::SessionedTrelisTable, kAppSettingsColumns},
        {"OstrelUserLink",
         "ostrel_user_link",
         K::SessionedTrelisTable,
         {{"user_id", "int"}, {"ostrel_id", "text"}}},
        {"TrelisState", "trelis_state", K::SessionedTrelisTable, kStateColumns},
        {"Recipes",
         "recipes",
         K::BareTrelisTable,
         {{"name", "text"},
          {"type", "RecipeType"},
          {"meat", "MeatType"},
          {"veggie", "VeggieType"},
          {"misc", "MiscType"}}},
        {"Screens", "screens", K::BareTrelisTable, {{"name", "int"}, {"screen", "int"}}},
        {"UserAction", "user_action", K::FullTrelisTable, kUserActionColumns},
        {"LocationState", "location_state", K::SessionedTrelisTable, Join(kStateColumns, kLocationColumns)},
        {"FoodState", "food_state", K::SessionedTrelisTable, Join(kStateColumns, FoodColumns("FoodStatus"))},
        {"ObjectState", "object_state", K::SessionedTrelisTable, Join(kStateColumns, kObjectColumns)},
        {"DistrationState", "distraction_state", K::SessionedTrelisTable,
         Join(kStateColumns, kDistractionColumns)},
        {"IFSAEvent", "ifsa_event", K::SessionedTrelisTable, kIfsaColumns},
        {"ReminderEvent", "reminder_event", K::SessionedTrelisTable, reminder},
    };
}

// Turns a schema column's type into the notation of the expected lists.
std::string TypeOf(const Orv::Trelis::ColumnSchema& column) {
    switch (column.type) {
        case TrelisColumnType::Int32:
            return "int";
        case TrelisColumnType::Bool:
            return "bool";
        case TrelisColumnType::Text:
            return "text";
        // Returning the enumeration's own name makes the comparison check which enumeration a
        // column uses. Swapping StateWater for StateSoap would fail, although both are Enum
        // columns.
        case TrelisColumnType::Enum:
            return column.enumTypeName;
        // A type outside the four expected kinds becomes a text that matches no entry in the
        // lists, so it shows up as an ordinary mismatch with the type's name in the message.
        default:
            return "unexpected " + std::string(engine::EnumToName(column.type));
    }
}

void ExpectTables(const DatabaseSchema& schema, const std::vector<TableCase>& expected) {
    // The loop indexes both lists with the same i, so their sizes must agree first. A failed
    // ASSERT leaves only this function; the calling test carries on after it.
    ASSERT_EQ(schema.tables.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TableSchema& table = schema.tables[i];
        const TableCase& want = expected[i];
        SCOPED_TRACE(schema.className + "::" + want.className);
        EXPECT_EQ(table.className, want.className);
        // The next line dereferences the optional name, hence ASSERT instead of EXPECT. A table
        // without a name ends the check here, and the tables after it are not compared.
        ASSERT_TRUE(table.tableName.has_value());
        EXPECT_EQ(table.tableName->tableName, want.tableName);
        EXPECT_EQ(table.kind, want.kind);
        EXPECT_FALSE(table.primaryKey.has_value());
        EXPECT_TRUE(table.constraints.empty());
        // Names and types are gathered into whole lists before comparing. A missing or extra
        // column then gives an unequal list that prints in full, with no need to index two lists
        // of different lengths.
        std::vector<std::string> names, wantNames, types, wantTypes;
        for (const auto& column : table.columns) {
            names.push_back(column.name);
            types.push_back(TypeOf(column));
            EXPECT_TRUE(column.markers.empty()) << column.name;
        }
        for (const auto& column : want.columns) {
            wantNames.push_back(column.name);
            wantTypes.push_back(column.type);
        }
        EXPECT_EQ(names, wantNames);
        EXPECT_EQ(types, wantTypes);
    }
}

TEST(ResearchTables, CurrentEditionDeclaresItsTablesWithTheirColumnsInOrder) {
    const auto schema = DatabaseSchema::Of<VelmoraGameDatabase_tov>();
    // The schema carries the bare class name, without its namespaces. The same name prefixes the
    // trace of each table in ExpectTables.
    EXPECT_EQ(schema.className, "VelmoraGameDatabase_tov");
    ExpectTables(schema, TovTables());
}

TEST(ResearchTables, OlderEditionDeclaresItsTwelveTablesWithTheirColumnsInOrder) {
    const auto schema = DatabaseSchema::Of<VelmoraGameDatabase>();
    EXPECT_EQ(schema.className, "VelmoraGameDatabase");
    ExpectTables(schema, V1Tables());
    // Feedback exists only in the current edition's list, so looking it up here must give a null
    // pointer.
    EXPECT_EQ(schema.FindByClassName("Feedback"), nullptr);
}

TEST(ResearchTables, BothEditionsBelongToTheKitchenGameAndOnlyTheCurrentOneHasAVersion) {
    const auto current = GameDefinitionAttribute::GetFromGame<VelmoraGameDatabase_tov>();
    EXPECT_EQ(current.slug, "velmora");
    // The version is an optional string, so the expected value is wrapped to match. Both editions
    // share the slug, and the version alone tells them apart: "tov" here, no value at all for the
    // older one.
    EXPECT_EQ(current.version, std::optional<std::string>("tov"));
    const auto older = GameDefinitionAttribute::GetFromGame<VelmoraGameDatabase>();
    EXPECT_EQ(older.slug, "velmora");
    EXPECT_EQ(older.version, std::nullopt);
    // Checked while compiling: if a database class stops deriving publicly from the common base,
    // the test program does not build.
    static_assert(std::derived_from<VelmoraGameDatabase_tov, Orv::Trelis::TrelisGameDatabase>);
    static_assert(std::derived_from<VelmoraGameDatabase, Orv::Trelis::TrelisGameDatabase>);
}

TEST(ResearchTables, StateRecordsInheritTheSixColumnsInTheCurrentEditionAndRepeatThemInTheOlder) {
    using Tov = VelmoraGameDatabase_tov;
    static_assert(std::derived_from<Tov::LocationState, Tov::TrelisState>);
    static_assert(std::derived_from<Tov::FoodState, Tov::TrelisState>);
    static_assert(std::derived_from<Tov::ObjectState, Tov::TrelisState>);
    static_assert(std::derived_from<Tov::DistrationState, Tov::TrelisState>);
    // The older edition's FoodState stands apart from TrelisState and has the common table base
    // instead. Its column list still begins with the same six names, so V1Tables can use Join as
    // TovTables does.
    static_assert(!std::derived_from<VelmoraGameDatabase::FoodState, VelmoraGameDatabase::TrelisState>);
    static_assert(std::derived_from<VelmoraGameDatabase::FoodState, Orv::Trelis::SessionedTrelisTable>);
}

// The export's codebook explains every column from its declaration: a column without a meaning, or an
// enumeration column that does not name its enumeration, would leave analysts guessing.
TEST(ResearchTables, EveryDeclaredColumnOfEveryTableSaysWhatItHolds) {
    // The three schemas are held in a temporary list that lives as long as the loop, so the
    // references to tables and columns inside stay valid. The standard tables are included,
    // although the two lists above do not cover them.
    for (const auto& database :
         {DatabaseSchema::Of<VelmoraGameDatabase_tov>(), DatabaseSchema::Of<VelmoraGameDatabase>(),
          Orv::Trelis::TrelisGameDatabase::StandardTables()}) {
        for (const auto& table : database.tables) {
            for (const auto& column : table.columns) {
                SCOPED_TRACE(database.className + "::" + table.className + "." + column.name);
                // Five characters is the least accepted length, so an empty meaning fails and so
                // does a three-letter one such as "uid".
                EXPECT_GE(column.meaning.size(), 5u);
                // Only enumeration columns must name an enumeration; for the other types the field
                // is not looked at.
                if (column.type == TrelisColumnType::Enum) {
                    EXPECT_FALSE(column.enumTypeName.empty());
                }
            }
        }
    }
}

}  // namespace
