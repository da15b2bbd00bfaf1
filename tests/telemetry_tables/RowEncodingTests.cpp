// How a research row travels: its columns as JSON members under their names, enumerations by name
// in the current edition and as numbers in the older one, under the class name as "table_name".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/json/EnumNames.h"
#include "engine/scene/FieldJsonReader.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/TypeName.h"
#include "telemetry/AppSettings.h"
#include "telemetry/DistrationState.h"
#include "telemetry/FoodState.h"
#include "telemetry/UserAction.h"
#include "telemetry/V1/FoodState.h"
#include "telemetry/V1/ReminderEvent.h"
#include "telemetry/V1/UserAction.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace {

using nlohmann::json;
using Tov = Orv::Trelis::Tov::VelmoraGameDatabase_tov;
using V1 = Orv::Trelis::V1::VelmoraGameDatabase;

// The trip through text turns the writer's result into a plain nlohmann::json, whose objects
// compare equal whatever order their members came in. Expected literals can thus list members
// freely. A test that checks column order has to use the writer's result directly.
template <class Row>
json Encode(const Row& row) {
    // What the data manager sends as "data" (member order carries no meaning on the wire).
    return json::parse(engine::FieldJsonWriter::Write(row).dump());
}

TEST(RowEncoding, AUserActionTravelsWithItsEnumerationsByNameUnderItsClassName) {
    // The comparison covers the whole object, so columns left unassigned here count too:
    // reminder_on_screen is expected as "NONE", distraction_present as 0 and pid as an empty
    // string. Adding or dropping a column fails the test.
    Tov::UserAction row;
    row.uid = 12;
    row.recipe_id = 3;
    row.module_id = 1;
    row.event_id = Tov::EventTypes::PICK_UP_OBJECT;
    row.current_location_id = Tov::LocationEnum::FRIDGE;
    row.object_in_hand = Tov::InGameObjectTypes::MEAT_CHICKEN;
    row.fridge_open = true;
    row.timer_time = 87;
    row.user_initiated_action_boolean = true;
    EXPECT_EQ(Encode(row), json::parse(R"({
        "uid": 12, "recipe_id": 3, "module_id": 1, "event_id": "PICK_UP_OBJECT",
        "current_location_id": "FRIDGE", "reminder_on_screen": "NONE", "distraction_present": 0,
        "soap_on_hand": false, "object_in_hand": "MEAT_CHICKEN", "hands_contaminated": false,
        "fridge_open": true, "timer_time": 87, "user_initiated_action_boolean": true, "pid": ""})"));
    // The name comes from the C++ type itself, so renaming a row class changes the name its rows
    // travel under.
    EXPECT_EQ(engine::ShortTypeName<Tov::UserAction>(), "UserAction");
    EXPECT_EQ(engine::ShortTypeName<Tov::DistrationState>(), "DistrationState");
}

TEST(RowEncoding, AStateRowCarriesItsInheritedColumnsFirst) {
    Tov::FoodState row;
    row.user_action_id = 40;
    row.contaminated = true;
    row.contaminated_by = Tov::InGameObjectTypes::MEAT_CHICKEN;
    row.contaminiated_since = 1500;
    row.contaminated_ref = 31;
    row.location_id = Tov::LocationEnum::CUTTING_BOARD;
    row.type = Tov::InGameObjectTypes::VEGI_BROCOLI;
    row.category = Tov::FoodCategory::VEGGIE_CUT;
    row.state = Tov::FoodStateEnum::OVERCOOCKED;
    // Kept as the writer returns it: Encode would yield a json that sorts its members by name, and
    // the declared order checked below would be lost.
    const auto written = engine::FieldJsonWriter::Write(row);
    std::vector<std::string> members;
    for (const auto& [name, value] : written.items()) members.push_back(name);
    // The first six names belong to the inherited state columns, the other five to the food row.
    // done_boolean and washed were never assigned, yet they are still written.
    EXPECT_EQ(members, (std::vector<std::string>{"user_action_id", "contaminated", "contaminated_by",
                                                 "contaminiated_since", "contaminated_ref", "location_id",
                                                 "type", "category", "state", "done_boolean", "washed"}));
    // Inherited enumeration columns are written by name just like the row's own.
    EXPECT_EQ(written["contaminated_by"], "MEAT_CHICKEN");
    EXPECT_EQ(written["location_id"], "CUTTING_BOARD");
    EXPECT_EQ(written["type"], "VEGI_BROCOLI");
    EXPECT_EQ(written["state"], "OVERCOOCKED");
}

TEST(RowEncoding, AValueOutsideItsEnumerationIsWrittenAsItsNumber) {
    Tov::AppSettings row;
    // 9 has no name in Language, so the writer has nothing to look up and falls back to the number
    // instead of failing or dropping the column.
    row.language = static_cast<Tov::Language>(9);
    row.music_volume = 80;
    EXPECT_EQ(Encode(row), json::parse(R"({"language": 9, "music_volume": 80, "sfx_volume": 0})"));
    row.language = Tov::Language::English;
    EXPECT_EQ(Encode(row)["language"], "English");
}

TEST(RowEncoding, OlderEditionWritesItsEnumerationsAsNumbers) {
    V1::UserAction action;
    action.uid = 5;
    action.event_id = V1::EventTypes::PICK_UP_OBJECT;
    action.current_location_id = V1::LocationEnum::FRIDGE;
    action.reminder_on_screen = V1::ReminderOnScreen::CHECK_DONENESS;
    // FRIDGE exists in two enumerations with different numbers: 2 as a location above, 34 as an
    // object here. A number in an older row means something only together with its column's
    // enumeration.
    action.object_in_hand = V1::InGameObjectTypes::FRIDGE;
    EXPECT_EQ(Encode(action), json::parse(R"({
        "uid": 5, "recipe_id": 0, "module_id": 0, "event_id": 9, "current_location_id": 2,
        "reminder_on_screen": 2, "distraction_present": 0, "soap_on_hand": false, "object_in_hand": 34,
        "hands_contaminated": false, "fridge_open": false, "timer_time": 0,
        "user_initiated_action_boolean": false})"));

    V1::FoodState food;
    food.state = V1::FoodStatus::OVERCOOCKED;
    food.location_id = V1::LocationEnum::PAN;
    // Only the number reaches the row, so moving or inserting enumerators would change what 4 and
    // 28 stand for.
    EXPECT_EQ(Encode(food)["state"], 4);
    EXPECT_EQ(Encode(food)["location_id"], 28);

    // The enumerations on their own travel as numbers too, and read back from them.
    EXPECT_EQ(json(V1::StateStove::ON), 1);
    EXPECT_EQ(json(3).get<V1::ReminderOnScreen>(), V1::ReminderOnScreen::CLEAN_SURFACE);
    // Reading is as strict as writing: a name is refused with JsonError even though ON is a valid
    // enumerator.
    EXPECT_THROW(json("ON").get<V1::StateStove>(), engine::JsonError);

    // An older row reads back from its numbers.
    V1::FoodState read;
    // The writer's result goes straight to the reader, without a pass through text, and fills a
    // row the caller has already made.
    engine::FieldJsonReader::Read(engine::FieldJsonWriter::Write(food), read, "FoodState");
    EXPECT_EQ(read.state, V1::FoodStatus::OVERCOOCKED);
    EXPECT_EQ(read.location_id, V1::LocationEnum::PAN);
}

TEST(RowEncoding, TheEditionsDifferInTheirVocabularyWhereTheyShould) {
    // The same number is spelled differently in the two editions, here with and without the
    // underscore, so a name from one edition can't be looked up in the other.
    EXPECT_EQ(engine::EnumToName(static_cast<V1::ReminderOnScreen>(2)), "CHECK_DONENESS");
    EXPECT_EQ(engine::EnumToName(static_cast<Tov::ReminderOnScreen>(2)), "CHECKDONENESS");
    EXPECT_EQ(engine::EnumNames<V1::InGameObjectTypes>().size(), 35u);
    EXPECT_EQ(engine::EnumToName(static_cast<V1::InGameObjectTypes>(34)), "FRIDGE");
    EXPECT_EQ(engine::EnumToName(static_cast<Tov::InGameObjectTypes>(35)), "VEGI_BROCOLI");
    EXPECT_EQ(engine::EnumTypeName<V1::FoodStatus>(), "FoodStatus");
    // Same names and values elsewhere.
    const auto tovEvents = engine::EnumNames<Tov::EventTypes>();
    const auto v1Events = engine::EnumNames<V1::EventTypes>();
    // This has to stop the test on a mismatch, because the loop uses one index for both lists and
    // would run past the end of a shorter older one.
    ASSERT_EQ(tovEvents.size(), v1Events.size());
    for (std::size_t i = 0; i < tovEvents.size(); ++i) EXPECT_EQ(tovEvents[i].name, v1Events[i].name);
}

}  // namespace
