// The platform server builds its research tables from the game's declarations: same class names,
// table names and ordered columns, with the stored type of each column.
#include <gtest/gtest.h>

#include "platform_server/KnownTables.h"
#include "platform_server/SchemaRegistry.h"
#include "research_client/DatabaseSchema.h"
#include "telemetry/V1/VelmoraGameDatabase.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace {

using Orv::Trelis::DatabaseSchema;
using Orv::Trelis::Tov::VelmoraGameDatabase_tov;
using platform_server::ColumnType;

// Two separately built descriptions are compared: the registry filled by RegisterKnownTables and
// the schema derived from the game's declarations. The equal counts, together with a lookup for
// each declared class, leave no room for an extra server table.
TEST(ServerSchema, EveryDeclaredTableIsRegisteredUnderItsClassNameWithItsColumnsInOrder) {
    platform_server::SchemaRegistry registry;
    platform_server::RegisterKnownTables(registry);
    const auto declared = DatabaseSchema::Of<VelmoraGameDatabase_tov>();
    ASSERT_EQ(registry.Tables().size(), declared.tables.size());
    for (const auto& table : declared.tables) {
        // Adds the class name to failures inside the loop, which would otherwise not tell which
        // table they concern.
        SCOPED_TRACE(table.className);
        const auto* stored = registry.FindByClassName(table.className);
        // Fatal, because the pointer is dereferenced on the next lines.
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->tableName, table.tableName->tableName);
        // Fatal as well: the loop indexes the stored columns up to the declared count.
        ASSERT_EQ(stored->columns.size(), table.columns.size());
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            EXPECT_EQ(stored->columns[i].name, table.columns[i].name);
            // Translates the game's column type into the server's. An unmapped type reports a
            // failure by itself; the Text returned after it only gives the lambda a value, and the
            // test has failed by then.
            const ColumnType expected = [&] {
                switch (table.columns[i].type) {
                    case Orv::Trelis::TrelisColumnType::Int32:
                        return ColumnType::Int32;
                    case Orv::Trelis::TrelisColumnType::Bool:
                        return ColumnType::Bool;
                    case Orv::Trelis::TrelisColumnType::Text:
                        return ColumnType::Text;
                    case Orv::Trelis::TrelisColumnType::Enum:
                        return ColumnType::Enum;
                    default:
                        ADD_FAILURE() << "a kitchen column of an unexpected type: " << table.columns[i].name;
                        return ColumnType::Text;
                }
            }();
            EXPECT_EQ(stored->columns[i].type, expected) << table.columns[i].name;
        }
    }
    // Rows travel under the class name; the table name is no alias, and the misspelt class is kept.
    EXPECT_EQ(registry.FindByClassName("user_action"), nullptr);
    // Lookup needs the class's exact spelling. The table name is spelled differently, as the next
    // check shows, so neither can be derived from the other.
    EXPECT_EQ(registry.FindByClassName("DistractionState"), nullptr);
    EXPECT_EQ(registry.FindByClassName("DistrationState")->tableName, "distraction_state");
    EXPECT_EQ(registry.FindByTableName("trelis_state")->className, "TrelisState");
}

TEST(ServerSchema, TheExportNamesEachEnumerationAndItsValueNames) {
    const auto exported = DatabaseSchema::Of<VelmoraGameDatabase_tov>().ToJson();
    EXPECT_EQ(exported["class_name"], "VelmoraGameDatabase_tov");
    EXPECT_EQ(exported["slug"], "velmora");
    EXPECT_EQ(exported["version"], "tov");
    // Tables are exported in declaration order, counted from 0: UserAction, AppSettings, Feedback,
    // TrelisState, LocationState, then FoodState at 5. Inserting a table earlier shifts this
    // index.
    const auto& food = exported["tables"][5];
    EXPECT_EQ(food["class_name"], "FoodState");
    EXPECT_EQ(food["table_name"], "food_state");
    EXPECT_EQ(food["kind"], "SessionedTrelisTable");
    // A missing key is exported as an explicit JSON null.
    EXPECT_EQ(food["primary_key"], nullptr);
    // Six inherited columns take 0 to 5, type is 6 and category 7, which puts state at 8.
    const auto& state = food["columns"][8];
    EXPECT_EQ(state["name"], "state");
    EXPECT_EQ(state["type"], "Enum");
    EXPECT_EQ(state["enum"], "FoodStateEnum");
    EXPECT_EQ(state["names"], (nlohmann::ordered_json{"WHOLE", "SEMI_CUT", "CUT", "FRIED", "OVERCOOCKED"}));
    EXPECT_EQ(state["markers"], nlohmann::ordered_json::array());

    // The older edition's enumerations travel as numbers: their columns name the type only.
    const auto older = DatabaseSchema::Of<Orv::Trelis::V1::VelmoraGameDatabase>().ToJson();
    // The older edition declares no version, and the export shows that as null.
    EXPECT_EQ(older["version"], nullptr);
    // FoodState is the eighth table in this edition, hence 7. Its state column is still at 8,
    // since the same six state columns come first.
    const auto& olderState = older["tables"][7]["columns"][8];
    EXPECT_EQ(olderState["name"], "state");
    EXPECT_EQ(olderState["enum"], "FoodStatus");
    EXPECT_FALSE(olderState.contains("names"));
}

}  // namespace
