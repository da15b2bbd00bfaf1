// The export's codebook against the tables the server really makes: every column of every research
// table described, in stored order, with its enumeration values, links and times.
#include "platform_server/Cli.h"
#include "platform_server/Codebook.h"
#include "tests/platform_server/InProcessServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using platform_server_test::InProcessServer;
using ::testing::HasSubstr;
using json = nlohmann::ordered_json;

namespace {

// A missing file reads as an empty string; json::parse then throws, and the test that reads the
// codebook fails.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pointer leads into `codebook` itself, so it is valid only while that object lives unchanged.
// A name that is not found gives nullptr.
const json* FindTable(const json& codebook, const std::string& name) {
    for (const auto& table : codebook["tables"])
        if (table["name"] == name) return &table;
    return nullptr;
}

const json& FindColumn(const json& table, const std::string& name) {
    for (const auto& column : table["columns"])
        if (column["name"] == name) return column;
    // Static, so that the returned reference outlives the call. A missing column thus reads as a
    // JSON null, for which contains() is false, and the check on it fails without a crash.
    static const json none;
    return none;
}

}  // namespace

TEST(Codebook, CoversEveryColumnOfEveryStoredResearchTableInOrder) {
    // The server makes the real tables, and s.Columns below reads their columns for the
    // comparison.
    InProcessServer s;
    const json codebook = platform_server::CodebookJson();
    std::set<std::string> described;
    for (const auto& table : codebook["tables"]) described.insert(table["name"].get<std::string>());
    for (const char* name :
         {"user_action", "app_settings", "feedback", "trelis_state", "location_state", "food_state",
          "object_state", "distraction_state", "ifsa_event", "reminder_event", "study_context"}) {
        // Adds the table's name to each failure reported in this round of the loop.
        SCOPED_TRACE(name);
        const json* table = FindTable(codebook, name);
        ASSERT_NE(table, nullptr);
        EXPECT_FALSE((*table)["meaning"].get<std::string>().empty());
        std::vector<std::string> columns;
        for (const auto& column : (*table)["columns"]) {
            columns.push_back(column["name"].get<std::string>());
            EXPECT_GE(column["meaning"].get<std::string>().size(), 5u) << column["name"];
            if (column["type"] == "enum") {
                // Has to be an ASSERT: codebook is const, and operator[] on a const object must
                // not be given a key that is absent.
                ASSERT_TRUE(codebook["enumerations"].contains(column["enum"])) << column["name"];
                EXPECT_FALSE(codebook["enumerations"][column["enum"].get<std::string>()].empty());
            }
        }
        // Compares whole lists, so a column that is missing, added or in another place fails
        // alike. A change to a table therefore needs the same change in the codebook.
        EXPECT_EQ(columns, s.Columns(name));
        for (const char* time : {"client_time", "game_time", "received_at"})
            EXPECT_TRUE(FindColumn(*table, time).contains("time")) << time;
    }
    // Enumeration values carry names and numbers; the links name uid within the session.
    const auto& events = codebook["enumerations"]["EventTypes"];
    // The position in the list equals the event's number here, 9 for 9. These are ordered objects,
    // so "number" has to come before "name" as well.
    EXPECT_EQ(events[9], (json{{"number", 9}, {"name", "PICK_UP_OBJECT"}}));
    const json* ifsa = FindTable(codebook, "ifsa_event");
    // The link names the session as its scope, so a uid has to be matched together with
    // session_id.
    EXPECT_EQ(FindColumn(*ifsa, "user_action_uid")["links_to"],
              (json{{"column", "user_action.uid"}, {"within", "session_id"}}));
    // This column is called user_action_id, not user_action_uid as above, yet it links to the same
    // uid.
    EXPECT_EQ(FindColumn(*FindTable(codebook, "food_state"), "user_action_id")["links_to"]["column"],
              "user_action.uid");
    EXPECT_EQ(FindColumn(*FindTable(codebook, "distraction_state"), "active_time")["time"]["zone"],
              "none (a duration)");
    EXPECT_EQ(FindColumn(*FindTable(codebook, "study_context"), "launch_parameters")["format"],
              "JSON object as text");
}

TEST(Codebook, NamesTheUidRuleOfEveryReportedCheck) {
    const json rules = platform_server::CodebookJson()["ifsa_user_action_uid"];
    // Together with the two loops this pins the set exactly: 2 subtypes with "uid" and 11 with
    // "uid + 1" make 13, so an extra or a repeated rule would show.
    ASSERT_EQ(rules.size(), 13u);
    std::map<int, std::string> bySubtype;
    for (const auto& rule : rules)
        bySubtype[rule["subtype"].get<int>()] = rule["user_action_uid"].get<std::string>();
    // A subtype without a rule reads as "" from the map and fails the comparison.
    for (int subtype : {11, 61}) EXPECT_EQ(bySubtype[subtype], "uid") << subtype;
    for (int subtype : {21, 31, 32, 41, 42, 43, 44, 51, 52, 71, 81})
        EXPECT_EQ(bySubtype[subtype], "uid + 1") << subtype;
}

TEST(Codebook, TheVerbWritesBothFilesWithTheTidyTablesTheExportAdds) {
    InProcessServer s;
    const auto dir = s.Directory() / "bundle";
    // c_str() points into `dir`, which has to outlive the call. The 4 passed to RunCli is the
    // number of entries here.
    const char* argv[] = {"velmora-platform", "codebook", "--out", dir.c_str()};
    std::ostringstream out, err;
    // The command runs inside the test process, with its error stream caught so that a failure can
    // show it.
    ASSERT_EQ(platform_server::RunCli(4, argv, out, err), 0) << err.str();
    const json written = json::parse(ReadFile(dir / "codebook.json"));
    // Equality of ordered JSON covers the order of the keys too, so the file must hold the
    // codebook just as the function builds it.
    EXPECT_EQ(written, platform_server::CodebookJson());
    const json* tidy = FindTable(written, "participants");
    ASSERT_NE(tidy, nullptr);
    EXPECT_EQ((*tidy)["kind"], "tidy");
    // Checked by position: "arm" is the third column, and its meaning must name the stored column
    // it refers to.
    EXPECT_EQ((*tidy)["columns"][2]["name"], "arm");
    EXPECT_THAT((*tidy)["columns"][2]["meaning"].get<std::string>(),
                HasSubstr("study_context.reminder_strategy"));
    const std::string md = ReadFile(dir / "codebook.md");
    // Samples of each kind of section: a table with its sent name, one without, a tidy table, an
    // enumeration and a single row of values.
    for (const char* heading : {"### user_action (rows sent as `UserAction`)", "### study_context",
                                "### participants", "### EventTypes", "| 81 | `throwOutDroppedBread` |"})
        EXPECT_THAT(md, HasSubstr(heading));
    // After a successful run no partly written file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "codebook.json.partial"));
}
