/*
 * Checks how JSON text and files are parsed and written, and what the errors say. Parsing failures
 * are caught as JsonError and compared by document name, line and column, while TryParseJson
 * reports the same text without throwing. The writing tests compare exact output, including key
 * order and the handling of broken UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/json/Json.h"

namespace engine {
namespace {

TEST(ParseJson, SyntaxErrorNamesDocumentLineAndColumn) {
    struct Case {
        std::string text;
        int line;
        int column;
    };
    // Lines and columns count from 1 and point at the character that broke the parse. In the first
    // case "tru" fills columns 7 to 9, so the space at 10 is the fault. Text that ends too early
    // points just past its end: seven characters give column 8, and empty text gives 1, 1.
    for (const auto& c : std::vector<Case>{
             {"{\"a\": tru }", 1, 10},
             {"{\n  \"a\": 1,\n  \"b\": ]\n}", 3, 8},
             {"{\"a\": 1", 1, 8},
             {"", 1, 1},
         }) {
        try {
            (void)ParseJson(c.text, "scenes/Kitchen.json");
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Document(), "scenes/Kitchen.json");
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_EQ(e.Column(), c.column) << c.text;
            std::string what = e.what();
            // rfind with start position 0 can match only at the very beginning, so a result of 0
            // means that the message starts with this prefix.
            EXPECT_EQ(what.rfind("scenes/Kitchen.json: line " + std::to_string(c.line) + ", column " +
                                     std::to_string(c.column) + ": ",
                                 0),
                      0u)
                << what;
            // The JSON library tags its own messages with this text, which must not leak into the
            // engine's.
            EXPECT_EQ(what.find("json.exception"), std::string::npos) << what;
        }
    }
}

TEST(ParseJson, TryParseAnswersNothingAndTheError) {
    std::string error;
    EXPECT_FALSE(TryParseJson("[1,", "doc", &error));
    EXPECT_EQ(error.rfind("doc: line 1, column 4: ", 0), 0u) << error;
    // The error argument may be left out.
    auto parsed = TryParseJson(R"({"b": [1, 2]})", "doc");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["b"][1], 2);
}

TEST(ReadJsonFile, MissingAndBadFilesNameThePath) {
    // The process id keeps test runs that overlap from sharing a folder.
    auto folder = std::filesystem::temp_directory_path() / ("velmora-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto missing = folder / "missing.json";
    try {
        (void)ReadJsonFile(missing);
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Document(), missing.string());
        EXPECT_NE(std::string(e.what()).find("file not found"), std::string::npos);
    }
    auto bad = folder / "bad.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(bad) << "{\n\"x\": }";
    try {
        (void)ReadJsonFile(bad);
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Document(), bad.string());
        EXPECT_EQ(e.Line(), 2);
    }
    std::ofstream(folder / "good.json") << R"({"z": 1, "a": 2})";
    // "z" stays before "a" as in the file; plain json would sort the keys.
    EXPECT_EQ(WriteJson(ReadOrderedJsonFile(folder / "good.json")), R"({"z":1,"a":2})");
    std::filesystem::remove_all(folder);
}

TEST(WriteJson, CompactPrettyAndOrder) {
    ordered_json row;
    row["table_name"] = "UserAction";
    // A braced list whose items are all pairs starting with a string becomes an object, not an
    // array.
    row["data"] = {{"b", 1}, {"a", true}};
    EXPECT_EQ(WriteJson(row), R"({"table_name":"UserAction","data":{"b":1,"a":true}})");
    EXPECT_EQ(WriteJson(json{{"k", 1}}, JsonStyle::Pretty), "{\n  \"k\": 1\n}");
}

TEST(WriteJson, InvalidUtf8IsReplacedNotThrown) {
    // C3 opens a two-byte UTF-8 sequence whose second byte is absent. The writer puts U+FFFD, the
    // bytes EF BF BD, in its place.
    json value = std::string("caf\xC3");
    EXPECT_EQ(WriteJson(value), "\"caf\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace engine
