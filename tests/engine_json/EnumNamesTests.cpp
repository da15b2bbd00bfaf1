/*
 * Checks that enums with a registered name table convert between value, name and JSON, and that
 * unknown input raises JsonError with an exact message. One enum is registered at namespace scope
 * and one inside a class, and both go through the same conversion functions.
 */
#include <gtest/gtest.h>

#include "engine/json/EnumNames.h"
#include "engine/json/Json.h"

namespace sample {

// The values have a gap on purpose of the last test: 5 is a possible value of the type but has no
// name.
enum class EventTypes { PICK_UP_OBJECT = 0, DROP_OBJECT = 1, OVERCOOCKED = 7 };
ENGINE_ENUM_NAMES(EventTypes, {EventTypes::PICK_UP_OBJECT, "PICK_UP_OBJECT"},
                  {EventTypes::DROP_OBJECT, "DROP_OBJECT"}, {EventTypes::OVERCOOCKED, "OVERCOOCKED"})

struct Holder {
    enum class Mode { Flush, Freq, Always };
    ENGINE_ENUM_NAMES_IN_CLASS(Mode, {Mode::Flush, "Flush"}, {Mode::Freq, "Freq"}, {Mode::Always, "Always"})
};

}  // namespace sample

namespace engine {
namespace {

using sample::EventTypes;
using Mode = sample::Holder::Mode;

TEST(EnumNames, MapBothWaysAndThroughJson) {
    EXPECT_EQ(EnumToName(EventTypes::OVERCOOCKED), "OVERCOOCKED");
    EXPECT_EQ(EnumFromName<EventTypes>("DROP_OBJECT"), EventTypes::DROP_OBJECT);
    EXPECT_EQ(EnumFromName<Mode>("Freq"), Mode::Freq);

    // ordered_json keeps insertion order, so "event" comes before "mode" in the compared text.
    ordered_json row;
    row["event"] = EventTypes::PICK_UP_OBJECT;
    row["mode"] = Mode::Always;
    EXPECT_EQ(WriteJson(row), R"({"event":"PICK_UP_OBJECT","mode":"Always"})");

    auto back = ParseJson(R"({"event":"OVERCOOCKED","mode":"Flush"})", "row");
    EXPECT_EQ(back["event"].get<EventTypes>(), EventTypes::OVERCOOCKED);
    EXPECT_EQ(back["mode"].get<Mode>(), Mode::Flush);
}

TEST(EnumNames, UnknownNamesAndValuesAreClearErrors) {
    // The Try form answers with an empty result where EnumFromName throws.
    EXPECT_FALSE(TryEnumFromName<EventTypes>("PICKUP"));
    try {
        (void)EnumFromName<EventTypes>("PICKUP");
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_STREQ(e.what(),
                     "unknown EventTypes name \"PICKUP\" (known: PICK_UP_OBJECT, DROP_OBJECT, OVERCOOCKED)");
    }
    try {
        (void)json(3).get<EventTypes>();
        // Reached only if nothing was thrown; without it the test would pass silently.
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_STREQ(e.what(), "expected a name of EventTypes, found number");
    }
    try {
        // The cast is legal, since a scoped enum can hold any int. It is the conversion to JSON
        // that must throw.
        json j = static_cast<EventTypes>(5);
        ADD_FAILURE() << j;
    } catch (const JsonError& e) {
        EXPECT_STREQ(e.what(), "no name for value 5 of EventTypes");
    }
}

}  // namespace
}  // namespace engine
