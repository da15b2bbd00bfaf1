// The export and tables commands, read back with an independent CSV reader.
#include "platform_server/Cli.h"
#include "tests/platform_server/CsvReader.h"
#include "tests/platform_server/InProcessServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using platform_server_test::InProcessServer;
using platform_server_test::ReadCsv;
using ::testing::HasSubstr;
using json = nlohmann::json;

namespace {

// One finished run of the command line held in memory. Tests compare the exit code first and print
// the error text when it is not the expected one.
struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// Calls RunCli inside the test process with string streams standing in for the standard ones, so
// no executable has to be started. The argument list is taken by value because the program name is
// put in front of it, where argv[0] belongs.
CliResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), "velmora-platform");
    std::vector<const char*> argv;
    // The pointers refer to the text owned by args, so args must be complete before this loop and
    // stay unchanged until RunCli returns.
    for (const auto& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = platform_server::RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// Binary mode keeps CR LF pairs as they are on disk, which the round trip of the line-break values
// depends on. A file that cannot be opened reads as empty text.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(PlatformCommandLine, ExportRoundTripsThroughACsvReader) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    // Each value strains a different part of CSV writing: separators, quotes, both kinds of line
    // break, non-ASCII bytes, an empty field, outer blanks and a leading equals sign. All are
    // expected back byte for byte, so the export may neither trim nor prefix them.
    const std::vector<std::string> pids{"plain",
                                        "comma, inside",
                                        "quote \" inside",
                                        "line\nbreak",
                                        "crlf\r\nbreak",
                                        "\xC3\xBCnicode",
                                        "",
                                        "  padded  ",
                                        "=1+2"};
    // The uid is the position in pids and the rows are saved in that order, which lets the last
    // loop match CSV row i + 1 with pids[i].
    for (std::size_t i = 0; i < pids.size(); ++i) {
        const json row{{"uid", static_cast<int>(i)},
                       {"event_id", "PICK_UP_OBJECT"},
                       {"fridge_open", i % 2 == 0},
                       {"pid", pids[i]}};
        ASSERT_EQ(s.PostJson("/trelis/save", s.Envelope("UserAction", row, token)).status, 200);
    }
    const auto out = s.Directory() / "user_action.csv";
    const auto exported =
        Cli({"export", "--db", s.StoreLocation(), "--table", "user_action", "--out", out.string()});
    ASSERT_EQ(exported.code, 0) << exported.err;

    const auto csv = ReadCsv(ReadFile(out));
    const auto columns = s.Columns("user_action");
    const auto stored = s.Query("SELECT * FROM user_action ORDER BY id");
    // The sizes are asserted, not just expected, because the loops below index both tables without
    // further checks. The extra row is the header.
    ASSERT_EQ(csv.size(), stored.size() + 1);
    ASSERT_EQ(csv[0].size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(csv[0][i], columns[i]);
    // A stored NULL has no text of its own in CSV, so it is compared as an empty field.
    for (std::size_t r = 0; r < stored.size(); ++r)
        for (std::size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ(csv[r + 1][i], stored[r][i].value_or("")) << "row " << r << " column " << columns[i];
    const auto pidColumn =
        static_cast<std::size_t>(std::find(csv[0].begin(), csv[0].end(), "pid") - csv[0].begin());
    for (std::size_t i = 0; i < pids.size(); ++i) EXPECT_EQ(csv[i + 1][pidColumn], pids[i]);

    // Standard output carries the same text, and no partial file is left behind.
    const auto printed = Cli({"export", "--db", s.StoreLocation(), "--table", "user_action"});
    EXPECT_EQ(printed.out, ReadFile(out));
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".partial"));
}

// A research table is also asked for by the class name its rows are sent under.
TEST(PlatformCommandLine, ExportTakesTheTableNameOrTheClassName) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    // The class name lacks a letter that the table name has, so changing the case of
    // "DistrationState" would give "distration_state" and miss the table. The two names have to be
    // matched through a mapping.
    ASSERT_EQ(s.PostJson("/trelis/save", s.Envelope("DistrationState", {{"counter", 2}}, token)).status, 200);
    const auto byTable = Cli({"export", "--db", s.StoreLocation(), "--table", "distraction_state"});
    const auto byClass = Cli({"export", "--db", s.StoreLocation(), "--table", "DistrationState"});
    ASSERT_EQ(byTable.code, 0) << byTable.err;
    ASSERT_EQ(byClass.code, 0) << byClass.err;
    EXPECT_EQ(byClass.out, byTable.out);
    // Two rows are the header and the single record saved above.
    EXPECT_EQ(ReadCsv(byClass.out).size(), 2u);
    // No user action was saved here, so this also shows that exporting an empty table succeeds.
    EXPECT_EQ(Cli({"export", "--db", s.StoreLocation(), "--table", "UserAction"}).code, 0);
}

TEST(PlatformCommandLine, TablesListsEveryTableWithItsRows) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    for (int i = 0; i < 3; ++i)
        s.PostJson("/trelis/save", s.Envelope("FoodState", {{"user_action_id", i}}, token));
    const auto listed = Cli({"tables", "--db", s.StoreLocation()});
    ASSERT_EQ(listed.code, 0) << listed.err;
    std::map<std::string, std::string> counts;
    std::istringstream lines(listed.out);
    // Each line is read as two words, table name and row count. Reading ends at the first pair
    // that is not complete.
    std::string name, rows;
    while (lines >> name >> rows) counts[name] = rows;
    // Looking up a table that was not listed yields an empty string, which fails the comparison.
    // An empty table must therefore still be listed, with "0". The one session comes from
    // NewSessionToken.
    EXPECT_EQ(counts["food_state"], "3");
    EXPECT_EQ(counts["sessions"], "1");
    EXPECT_EQ(counts["user_action"], "0");
    for (const char* table :
         {"session_metric", "error_log", "events", "packages", "unmapped_rows", "distraction_state"})
        EXPECT_TRUE(counts.count(table)) << table;
}

TEST(PlatformCommandLine, RefusesWhatItCannotDo) {
    InProcessServer s;
    const std::string db = s.StoreLocation();
    const auto out = s.Directory() / "x.csv";
    // Exit code 2 goes with a command line that is itself wrong, such as an unknown option or a
    // missing value. Code 1 goes with a well-formed command that fails on the data, such as a
    // table or database that does not exist.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{
             {{}, 2, "usage"},
             {{"bake"}, 2, "unknown command bake"},
             {{"export", "--db", db}, 2, "--table"},
             {{"export", "--db", db, "--table"}, 2, "--table needs a value"},
             {{"export", "--db", db, "--table", "user_action", "--colour", "red"},
              2,
              "unknown option --colour"},
             {{"export", "--db", db, "--table", "nothing_here", "--out", out.string()}, 1, "no table named"},
             {{"export", "--db", db, "--table", "user_action\"; DROP TABLE sessions; --"},
              1,
              "no table named"},
             {{"tables", "--db", (s.Directory() / "missing.db").string()}, 1, "not found"},
             {{"serve", "--port", "eighty"}, 2, "--port needs a number"},
             {{"codebook"}, 2, "codebook needs --out DIR"},
         }) {
        const auto result = Cli(c.args);
        EXPECT_EQ(result.code, c.code) << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    // A refused export must not create its output file, and asking for a database that does not
    // exist must not create one, as SQLite does by default when it opens a file for writing.
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(s.Directory() / "missing.db"));
    // No session was opened in this test, so the table must still be there and hold no rows after
    // the name containing DROP TABLE was refused.
    EXPECT_EQ(s.Count("sessions"), 0);
    const auto help = Cli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(
        help.out,
        HasSubstr("velmora-platform serve [--db FILE] [--host 127.0.0.1] [--port N] [--config FILE]"));
}
