/*
 * Guards the names and numbers of the telemetry enumerations, which travel in JSON by name. One
 * generic check walks each enumeration's name table for count, order and round trips, and further
 * tests pin single spellings and values that must not drift. The remaining tests cover the edges
 * of the conversion: names and JSON types that are refused with a telling message, and numbers
 * without a name, which pass through unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace {

using DB = Orv::Trelis::Tov::VelmoraGameDatabase_tov;

// Every enumeration with its count and the name of its last value.
template <class E>
struct Expected {
    int count;
    const char* last;
};

// Values must be 0..count-1 in table order, and every name must survive JSON both ways.
template <class E>
void CheckEnumeration(const Expected<E>& expected) {
    const auto type = std::string(engine::EnumTypeName<E>());
    const auto names = engine::EnumNames<E>();
    // Stops this enumeration's check before its table is read any further. ASSERT returns only
    // from this function, so the caller goes on with the next enumeration.
    ASSERT_EQ(static_cast<int>(names.size()), expected.count) << type;
    EXPECT_EQ(names.back().name, expected.last) << type;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Position and value must agree, which rules out gaps, duplicates and reordering at once.
        EXPECT_EQ(static_cast<std::int32_t>(names[i].value), static_cast<std::int32_t>(i))
            << type << " " << names[i].name;
        const nlohmann::json j = names[i].value;
        EXPECT_EQ(j, std::string(names[i].name)) << type;
        EXPECT_EQ(j.get<E>(), names[i].value) << type << " " << names[i].name;
        // ordered_json is a type of its own, so the conversion is checked for it separately.
        const nlohmann::ordered_json o = names[i].value;
        EXPECT_EQ(o.get<E>(), names[i].value) << type << " " << names[i].name;
    }
    // Checked at compile time: the values are held as signed 32-bit numbers.
    static_assert(sizeof(E) == 4 && std::is_signed_v<std::underlying_type_t<E>>);
}

TEST(Vocabulary, EveryEnumerationHasItsValuesInOrderAndRoundTripsByName) {
    // Each entry has a different type, one per enumeration, so they sit in a tuple rather than in
    // an array. The count is one more than the last value: 54 event types run from 0 to 53.
    const auto all = std::make_tuple(
        Expected<DB::EventTypes>{54, "LEAVE_KITCHEN"}, Expected<DB::LocationEnum>{29, "PAN"},
        Expected<DB::InGameObjectTypes>{36, "VEGI_BROCOLI"}, Expected<DB::ActionTypes>{10, "DISTRACT_CAT"},
        Expected<DB::ActionCategories>{5, "DISTURBANCE"}, Expected<DB::FoodCategory>{4, "MISC"},
        Expected<DB::FoodStateEnum>{5, "OVERCOOCKED"},
        Expected<DB::FeedbackType>{9, "FINISH_WITHIN_TIME_LIMIT"},
        Expected<DB::IfsaType>{9, "THROW_OUT_OR_RINSE_DROPPED_FOOD_ITEMS"},
        Expected<DB::ReminderOnScreen>{4, "CLEAN_SURFACE"}, Expected<DB::StateVisual>{2, "LOOKS_DIRTY"},
        Expected<DB::StateWater>{3, "FULL"}, Expected<DB::StateSoap>{3, "SOAPY"},
        Expected<DB::StateStove>{3, "OFF"},
        Expected<DB::StateVisualObjectState>{3, "COVERED_WITH_WATER_AND_DETERGENT"},
        Expected<DB::distractionType>{2, "TRASH_BREAD"}, Expected<DB::Language>{4, "German"},
        Expected<DB::RecipeType>{4, "MEAT_WITH_VEGGIES_CUT"}, Expected<DB::MeatType>{5, "MEAT_EGGS"},
        Expected<DB::VeggieType>{11, "VEGI_MANGO"}, Expected<DB::MiscType>{1, "BREAD"},
        Expected<DB::Trigger>{7, "CHECK_DONENESS_WITH_THERMOMETER"});
    // The comma fold calls the check once per entry, from first to last.
    std::apply([](const auto&... e) { (CheckEnumeration(e), ...); }, all);
}

// Values that stored research rows depend on, odd spellings included.
TEST(Vocabulary, NamesAndNumbersThatRowsDependOn) {
    struct Case {
        std::string name;
        std::int32_t value;
        std::string actual;
    };
    // Generic because every enumeration is a distinct type; it looks up the name now, so that the
    // loop below can compare plain strings.
    auto c = [](auto value, const char* name) {
        return Case{name, static_cast<std::int32_t>(value), std::string(engine::EnumToName(value))};
    };
    for (const auto& k : {
             c(DB::EventTypes::PICK_UP_OBJECT, "PICK_UP_OBJECT"),
             c(DB::EventTypes::GAME_TIMER_REACHES_ZERO, "GAME_TIMER_REACHES_ZERO"),
             c(DB::LocationEnum::COUNTER_TOP_1, "COUNTER_TOP_1"),
             c(DB::LocationEnum::STOVE_TOP, "STOVE_TOP"),
             c(DB::InGameObjectTypes::COOL_THERMOMETER, "COOL_THERMOMETER"),
             c(DB::InGameObjectTypes::FRIDGE, "FRIDGE"),
             c(DB::FoodStateEnum::OVERCOOCKED, "OVERCOOCKED"),
             c(DB::FeedbackType::CLEAN_TOOLS_WITH_DETERGANT, "CLEAN_TOOLS_WITH_DETERGANT"),
             c(DB::ReminderOnScreen::CHECKDONENESS, "CHECKDONENESS"),
             c(DB::VeggieType::VEGI_BELLPEPPERS, "VEGI_BELLPEPPERS"),
             c(DB::Language::English, "English"),
         })
        EXPECT_EQ(k.actual, k.name);
    // Numbers are pinned apart from names, because inserting a value in the middle would shift the
    // later ones while leaving every name intact.
    EXPECT_EQ(static_cast<int>(DB::EventTypes::PICK_UP_OBJECT), 9);
    EXPECT_EQ(static_cast<int>(DB::LocationEnum::STOVE_TOP), 22);
    EXPECT_EQ(static_cast<int>(DB::InGameObjectTypes::FRIDGE), 34);
    EXPECT_EQ(static_cast<int>(DB::InGameObjectTypes::VEGI_BROCOLI), 35);
    EXPECT_EQ(static_cast<int>(DB::ReminderOnScreen::CHECKDONENESS), 2);
    EXPECT_EQ(static_cast<int>(DB::IfsaType::DO_NOT_RINSE_RAW_POULTRY_OR_MEAT), 7);
}

TEST(Vocabulary, WorktopNIsFourPlusN) {
    // For n = 1 the value is 5 and for n = 17 it is 21, just below STOVE_TOP at 22.
    for (int n = 1; n <= 17; ++n) {
        const auto name = "COUNTER_TOP_" + std::to_string(n);
        EXPECT_EQ(static_cast<int>(engine::EnumFromName<DB::LocationEnum>(name)), 4 + n) << name;
    }
    // 4 + 9 = 13, checked here on the enumerator itself instead of through its name.
    EXPECT_EQ(DB::LocationEnum::COUNTER_TOP_9, static_cast<DB::LocationEnum>(13));
}

TEST(Vocabulary, BadNamesAreClearErrors) {
    struct Case {
        // Any JSON value, since strings, booleans, fractions, null and large integers must all be
        // refused.
        nlohmann::json input;
        std::string mentions;
    };
    for (const auto& c : std::vector<Case>{
             {"CHECK_DONENESS", "unknown ReminderOnScreen name \"CHECK_DONENESS\""},  // older spelling
             {"checkdoneness", "\"checkdoneness\""},                                  // case matters
             {"", "unknown ReminderOnScreen name \"\""},
             {true, "expected a name of ReminderOnScreen, found boolean"},
             {1.5, "expected a name of ReminderOnScreen"},
             {nullptr, "found null"},
             {4294967296LL, "4294967296"},  // outside 32 bits
         }) {
        try {
            (void)c.input.get<DB::ReminderOnScreen>();
            // Reached only if the conversion did not throw; the loop still goes on to the next
            // input.
            ADD_FAILURE() << c.input.dump() << " was accepted";
        } catch (const engine::JsonError& e) {
            // Looks for a fragment rather than the whole message, so the wording around it may
            // change.
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    try {
        (void)engine::EnumFromName<DB::StateStove>("ONN");
        ADD_FAILURE();
    } catch (const engine::JsonError& e) {
        // The message must list the valid names in value order, so that a misspelling such as
        // "ONN" can be put right from the message alone.
        EXPECT_NE(std::string(e.what()).find("known: NONE, ON, OFF"), std::string::npos) << e.what();
    }
}

// A stray number must not stop a research row from being written; it travels as the number.
TEST(Vocabulary, UndeclaredValueTravelsAsItsNumber) {
    // The declared values end at 53, so 54 is the first number without a name.
    const auto stray = static_cast<DB::EventTypes>(54);
    const nlohmann::json j = stray;
    EXPECT_EQ(j, 54);
    // Reading the number back gives the same stray value, so nothing is lost on the way.
    EXPECT_EQ(j.get<DB::EventTypes>(), stray);
    // Negative numbers pass as well, even though the declared values start at 0.
    EXPECT_EQ(nlohmann::json(-1).get<DB::LocationEnum>(), static_cast<DB::LocationEnum>(-1));
    // The optional is empty for a value without a name, so a caller can ask without handling an
    // exception.
    EXPECT_FALSE(engine::TryEnumToName(stray).has_value());
}

TEST(Vocabulary, EnumerationsInsideARowAreWrittenByName) {
    // ordered_json keeps the columns in the order written here, which makes the dumped text
    // comparable as a whole.
    const nlohmann::ordered_json row = {{"event_id", DB::EventTypes::PICK_UP_OBJECT},
                                        {"current_location_id", DB::LocationEnum::FRIDGE},
                                        {"object_in_hand", DB::InGameObjectTypes::MEAT_CHICKEN}};
    EXPECT_EQ(
        row.dump(),
        R"({"event_id":"PICK_UP_OBJECT","current_location_id":"FRIDGE","object_in_hand":"MEAT_CHICKEN"})");
}

}  // namespace
