/*
 * Passes one record with many kinds of field through FieldJsonWriter and FieldJsonReader and
 * checks the text, the round trip and the errors. Both directions go through the record's single
 * Fields method, which hands each member to a visitor under its JSON name, so one list defines
 * reading and writing alike. A bad value surfaces as a LayoutError that carries the document name
 * given by the caller, the path of the field and a detail text. The last test covers the hex form
 * of Color, which the record's accent field relies on.
 */
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/scene/FieldJsonReader.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/LayoutError.h"

using namespace engine;
using scene_test::Mood;

namespace {

// A settings-like record: plain fields, nested records and lists.
struct Settings {
    std::string title = "Velmora";
    int level = 2;
    float volume = 0.8f;
    bool muted = false;
    Mood mood = Mood::Frantic;
    scene_test::Plain plain = scene_test::Plain::One;
    unsigned short small = 7;
    Color accent = Color::FromHex("d0fef6").value();
    // These components are not whole bytes (0.1 * 255 is 25.5), so hex digits could not hold them
    // exactly and the writer falls back to an array of four numbers. The accent above comes from
    // bytes and is written as hex text.
    Color soft = {0.1f, 0.2f, 0.3f, 0.5f};
    std::vector<bool> switches = {true, false};
    std::vector<scene_test::Slot> slots = {{"a", {1, 2, 3}}};
    std::vector<std::vector<int>> grid = {{1}, {2, 3}};

    // The order of these calls is the order of the keys in the output. The method takes references
    // and is not const because the reader assigns through the same calls that the writer reads
    // from.
    void Fields(FieldVisitor& v) {
        v.Field("title", title);
        v.Field("level", level);
        v.Field("volume", volume);
        v.Field("muted", muted);
        v.Field("mood", mood);
        v.Field("plain", plain);
        v.Field("small", small);
        v.Field("accent", accent);
        v.Field("soft", soft);
        v.Field("switches", switches);
        v.Field("slots", slots);
        v.Field("grid", grid);
    }
};

}  // namespace

TEST(FieldJson, WritesInDeclarationOrderInReadableForms) {
    Settings s;
    auto j = FieldJsonWriter::Write(s);
    // The comparison is on the exact text, so key order and number format both count. The float
    // 0.8f must appear as 0.8 and not as the longer digits of its double value, and Mood is
    // written by name while Plain is written as its number.
    EXPECT_EQ(
        j.dump(),
        R"({"title":"Velmora","level":2,"volume":0.8,"muted":false,"mood":"Frantic","plain":1,"small":7,)"
        R"("accent":"d0fef6","soft":[0.1,0.2,0.3,0.5],"switches":[true,false],)"
        R"("slots":[{"label":"a","offset":[1.0,2.0,3.0]}],"grid":[[1],[2,3]]})");
}

TEST(FieldJson, ReadsBackWhatItWrote) {
    Settings original;
    original.title = "changed";
    // One third has no exact short decimal, so it shows whether the written digits are enough to
    // restore the same float.
    original.volume = 1.0f / 3.0f;
    original.mood = Mood::Calm;
    original.switches = {false, false, true};
    original.slots.push_back({"b", {0.5f, 0, 0}});
    // The fresh copy starts with a filled grid, so an empty list in the document has to replace
    // the old content and not merely add nothing to it.
    original.grid = {};
    Settings copy;
    FieldJsonReader::Read(FieldJsonWriter::Write(original), copy, "copy");
    // Settings has no equality operator, so the two records are compared through their written
    // form.
    EXPECT_EQ(FieldJsonWriter::Write(copy), FieldJsonWriter::Write(original));
    EXPECT_EQ(copy.volume, original.volume) << "floats survive exactly";
}

TEST(FieldJson, AbsentFieldsKeepTheirValuesAndMistakesAreNamed) {
    Settings s;
    FieldJsonReader::Read(nlohmann::ordered_json::parse(R"({"level": 5, "mood": 3})"), s, "Orv/settings");
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(s.mood, Mood::Busy) << "a named enumeration also takes its number";
    EXPECT_EQ(s.title, "Velmora");

    struct Case {
        const char* json;
        const char* field;
        const char* detail;
    };
    // Paths into lists carry the index, as in grid[1][0] for the "x" in the second row. The value
    // 3000000000 is a whole number but exceeds the 2147483647 an int can hold, so it is refused
    // and not wrapped. Conversions are strict both ways: 1 is not accepted as a bool, nor the text
    // "One" for an enumeration that has no registered names.
    for (const auto& c : std::vector<Case>{
             {R"({"level": 2.5})", "level", "expected an integer, found number 2.5"},
             {R"({"level": 3000000000})", "level", "expected an integer, found number 3000000000"},
             {R"({"mood": 4})", "mood", "no Mood has the value 4 (known: Calm, Busy, Frantic)"},
             {R"({"plain": "One"})", "plain", "expected a number of enumeration, found string \"One\""},
             {R"({"accent": "zzzzzz"})", "accent",
              "expected a colour as \"rrggbb\" or \"rrggbbaa\", found string \"zzzzzz\""},
             {R"({"slots": [{"label": "a", "extra": 1}]})", "slots[0].extra", "unknown field"},
             {R"({"grid": [[1], ["x"]]})", "grid[1][0]", "expected an integer, found string \"x\""},
             {R"({"muted": 1})", "muted", "expected true or false, found number 1"},
         }) {
        // A new target for each case keeps values read before one error from reaching the next
        // case.
        Settings target;
        try {
            FieldJsonReader::Read(nlohmann::ordered_json::parse(c.json), target, "Orv/settings");
            ADD_FAILURE() << c.json << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.document(), "Orv/settings") << c.json;
            EXPECT_EQ(e.field(), c.field) << c.json;
            EXPECT_EQ(e.detail(), c.detail) << c.json;
        }
    }
}

TEST(Color, HexTextBothWays) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // The leading # is optional and letter case does not matter. Six digits give an opaque colour
    // and eight add the alpha, so "00000080" is black with alpha 0x80. A wrong length, a digit
    // outside 0-f or empty text gives no value instead of an exception.
    for (const auto& c : std::vector<Case>{
             {"d0fef6", Color::FromBytes(0xd0, 0xfe, 0xf6)},
             {"#D0FEF6", Color::FromBytes(0xd0, 0xfe, 0xf6)},
             {"00000080", Color::FromBytes(0, 0, 0, 0x80)},
             {"d0fef", std::nullopt},
             {"d0fefg", std::nullopt},
             {"", std::nullopt},
         })
        EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;
    // The alpha pair is left out for an opaque colour and written otherwise, so the bytes 1, 2, 3,
    // 4 become eight digits with their leading zeros kept.
    EXPECT_EQ(Color::FromBytes(0xd0, 0xfe, 0xf6).ToHex(), "d0fef6");
    EXPECT_EQ(Color::FromBytes(1, 2, 3, 4).ToHex(), "01020304");
}
