// The analysis bundle: every research table, the tidy tables derived as the game decides, the
// README, nothing secret, and never half a folder.
#include "platform_server/Cli.h"
#include "platform_server/ExportBundle.h"
#include "platform_server/PlatformStores.h"
#include "platform_server/SqlitePlatformStore.h"
#include "platform_server/TimeText.h"
#include "tests/platform_server/CsvReader.h"
#include "tests/platform_server/InProcessServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using platform_server_test::InProcessServer;
using platform_server_test::ReadCsv;
using ::testing::HasSubstr;
using ::testing::Not;
using json = nlohmann::json;
using namespace platform_server;

namespace {

// Used to search within a line and to match a whole field, so it carries no anchors. The
// repetition counts in braces need POSIX extended regular expressions.
constexpr const char* kIsoTime = "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z";

// Binary mode, so that comparing two exports compares their bytes, line ends included. A missing
// file reads as empty text.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tidy table as maps from header name to field, one per data row.
std::vector<std::map<std::string, std::string>> ReadTidy(const std::filesystem::path& file) {
    const auto rows = ReadCsv(ReadFile(file));
    std::vector<std::map<std::string, std::string>> records;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::map<std::string, std::string> record;
        // A row shorter than the header throws here, which fails the test instead of leaving
        // fields out silently. A file with only a header gives no records.
        for (std::size_t i = 0; i < rows[0].size(); ++i) record[rows[0][i]] = rows[r].at(i);
        records.push_back(std::move(record));
    }
    return records;
}

// Runs the command line in this process and keeps only the exit code. The pointers in argv refer
// to the text in args, so args gets the program name before they are taken and is not changed
// afterwards.
int RunCommand(std::vector<std::string> args) {
    args.insert(args.begin(), "velmora-platform");
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    return RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
}

// Names of the entries of a folder, hidden ones included.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order in which a folder is read is unspecified, so the names are sorted to be comparable
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Two runs played through the save endpoint, as the collector writes them.
class PlayedRuns {
public:
    PlayedRuns() {
        tokenA = s.NewSessionToken();
        tokenB = s.NewSessionToken();
        // The sessions were opened one after the other, A first, so ordering by id tells which id
        // belongs to which token.
        const auto ids = s.Query("SELECT id FROM sessions ORDER BY id");
        sessionA = *ids.at(0).at(0);
        sessionB = *ids.at(1).at(0);

        // Run A: the hands are washed twice before the first pick-up (the last wash counts), the
        // chicken is rinsed, then the recipe is restarted and finished, and another level begins.
        int uid = 0;
        // The counter is raised before use, so the first action gets uid 1, and the numbers noted
        // beside the calls are these uids. The timer is 0 unless given, which stands for a recipe
        // without a time limit.
        const auto act = [&](const std::string& token, const std::string& event, int recipe,
                             const std::string& pid, int timer = 0) {
            Action(token, {{"uid", ++uid},
                           {"recipe_id", recipe},
                           {"module_id", 2},
                           {"event_id", event},
                           {"timer_time", timer},
                           {"pid", pid}});
        };
        for (const char* event : {"GAME_START", "LEVEL_START"}) act(tokenA, event, 0, "p-a");
        act(tokenA, "RECIPE_START", 7, "p-a");            // 3
        act(tokenA, "WASH_HAND_WITHOUT_SOAP", 7, "p-a");  // 4
        act(tokenA, "WASH_HAND_WITH_SOAP", 7, "p-a");     // 5
        act(tokenA, "PICK_UP_OBJECT", 7, "p-a");          // 6
        act(tokenA, "RINSE_OBJECT", 7, "p-a");            // 7
        act(tokenA, "RECIPE_START", 7, "p-a");            // 8: the same recipe again
        act(tokenA, "PICK_UP_OBJECT", 7, "p-a");          // 9
        act(tokenA, "SERVE_MEAL", 7, "p-a");              // 10
        act(tokenA, "LEAVE_KITCHEN", 7, "p-a");           // 11
        act(tokenA, "LEVEL_START", 0, "p-a");             // 12
        act(tokenA, "GAME_END", 0, "p-a");                // 13
        // The arguments are the subtype, the uid the row points at and whether the handling was
        // correct. Rows of subtype 11 and 61 point at the action before the deciding one, so the
        // wash that is action 4 is given as 3. Subtypes 41, 71 and 81 point at the deciding action
        // itself.
        Ifsa(tokenA, 11, 3, false);                       // the wash without soap (action 4) ...
        Ifsa(tokenA, 11, 4, true);                        // ... and the one with soap (action 5)
        Ifsa(tokenA, 71, 7, false);
        Ifsa(tokenA, 11, 8, false);   // the second attempt's pick-up without a wash (action 9)
        Ifsa(tokenA, 61, 10, false);  // never measured: decided at the leave-kitchen check
        Ifsa(tokenA, 41, 11, true);

        // Run B: a countdown that runs out, a dropped slice of bread never thrown out.
        uid = 0;
        // The count starts again at 1, so both runs have an action with uid 6. Only the session
        // keeps them apart, and the derived tables must not match uids across sessions.
        for (const char* event : {"GAME_START", "LEVEL_START"}) act(tokenB, event, 0, "p-b");
        // The 60 given here is the only timer in the two runs, which makes the time limit count
        // for run B and not for run A.
        act(tokenB, "RECIPE_START", 3, "p-b", 60);         // 3
        act(tokenB, "GAME_TIMER_REACHES_ZERO", 3, "p-b");  // 4
        act(tokenB, "OBJECT_IN_HAND_DROPS_ON_FLOOR", 3, "p-b");
        act(tokenB, "LEAVE_KITCHEN", 3, "p-b");  // 6
        // The dropped bread is judged when the kitchen is left, action 6, and not when it falls,
        // action 5. No row is written for the missed time limit, so that result has to come from
        // the actions alone.
        Ifsa(tokenB, 81, 6, false);

        // The study context of run A only, as the game sends it at the start of a run.
        const json context{{"launch_parameters", R"({"m":"2","r":"110","pid":"p-a"})"},
                           {"module_id", 2},
                           {"module_index", 1},
                           {"reminder_strategy", "Reminder"},
                           {"reminder_parameter", "110"},
                           {"language", "de"},
                           {"sign_in_type", "pid"},
                           {"game_version", "0.1.0"},
                           {"device_id", "0123456789abcdef0123456789abcdef"}};
        // An ASSERT returns from the function it stands in, which a constructor does not allow, so
        // this check reports a failure and goes on.
        EXPECT_EQ(s.PostJson("/trelis/save", s.Envelope("StudyContext", context, tokenA)).status, 200);
    }

    // Times are worked out from the uid, so that expected values can be calculated. The base is
    // 2027-01-02 10:00:00 UTC in milliseconds and each uid adds a second: action 13 happens at
    // 10:00:13.000 with a game time of 6.5.
    void Action(const std::string& token, const json& row) {
        json envelope = s.Envelope("UserAction", row, token);
        envelope["client_time"] = 1798884000000 + 1000 * row.at("uid").get<int>();
        envelope["game_time"] = 0.5 * row.at("uid").get<int>();
        ASSERT_EQ(s.PostJson("/trelis/save", envelope).status, 200);
    }
    // The row is stamped one millisecond after the action it points at, so it comes after that
    // action and well before the next one, a second later. The type is "NONE" in each row, which
    // leaves the subtype to tell the checks apart.
    void Ifsa(const std::string& token, int subtype, int linkedUid, bool correct) {
        json envelope = s.Envelope("IFSAEvent",
                                   {{"subtype", subtype},
                                    {"type", "NONE"},
                                    {"user_action_uid", linkedUid},
                                    {"correct_handling", correct}},
                                   token);
        envelope["client_time"] = 1798884000000 + 1000 * linkedUid + 1;
        ASSERT_EQ(s.PostJson("/trelis/save", envelope).status, 200);
    }

    InProcessServer s;
    std::string tokenA, tokenB, sessionA, sessionB;
};

using Record = std::map<std::string, std::string>;

// Returns the first record whose named fields all match, so a condition that fits several rows
// gives the earliest. The result refers into records, which must outlive it. A field name that
// does not exist throws, as does finding no row.
const Record& Find(const std::vector<Record>& records, const Record& where) {
    for (const auto& record : records) {
        bool matches = true;
        for (const auto& [name, value] : where) matches = matches && record.at(name) == value;
        if (matches) return record;
    }
    throw std::runtime_error("no such row");
}

}  // namespace

TEST(ExportBundle, TidyTablesFollowTheGamesDecisions) {
    PlayedRuns runs;
    // The bundle is written through a second, read-only connection while the server of the test
    // still has the database in use. Writing a bundle therefore must not need to change the data.
    const auto store = OpenPlatformStore(runs.s.StoreLocation(), std::make_shared<SchemaRegistry>(),
                                         SqliteConnection::Mode::ReadOnly);
    const auto dir = runs.s.Directory() / "bundle";
    // The two texts are the description of the database and the server version, which reappear in
    // the README.
    WriteExportBundle(*store, dir, {"the test database", "9.9.9"});
    const std::string& a = runs.sessionA;
    const std::string& b = runs.sessionB;

    const auto checks = ReadTidy(dir / "checks.csv");
    ASSERT_EQ(checks.size(), 3u * 14u);  // run A's two recipe attempts, run B's one
    // Everything is text because that is how the fields come out of the CSV. The uids are empty
    // for a check that was not decided.
    struct Case {
        std::string session, recipeNumber, check;
        std::string correct, decided, decisions, decidingUid, linkedUid;
    };
    // A RECIPE_START begins a new attempt even for the same recipe, so run A has attempts 1 and 2.
    // An undecided check still has a value under "correct": true for the worktop, false for
    // rinsing vegetables. That column only records a judgement where "decided" is true.
    for (const auto& c : std::vector<Case>{
             // Decided twice; the last (with soap) counts, and it was the wash itself (uid + 1) that decided.
             {a, "1", "washHandsBeforeStartingToCook", "true", "true", "2", "5", "4"},
             {a, "1", "doNotRinseRawPoultryOrMeat", "false", "true", "1", "7", "7"},
             // An abandoned attempt: undecided checks keep their start values.
             {a, "1", "cleanWorktopAfterMeatHandled", "true", "false", "0", "", ""},
             {a, "1", "rinseVegetable", "false", "false", "0", "", ""},
             {a, "1", "finishedWithinTimeLimit", "false", "false", "0", "", ""},
             // The restart is its own attempt with fresh checks.
             {a, "2", "washHandsBeforeStartingToCook", "false", "true", "1", "9", "8"},
             {a, "2", "doNotRinseRawPoultryOrMeat", "true", "false", "0", "", ""},
             // The thermometer row points at the action before the leave-kitchen check.
             {a, "2", "checkDonenessWithThermometer", "false", "true", "1", "11", "10"},
             {a, "2", "washKnifeWithDetergentAfterMeatHandled", "true", "true", "1", "11", "11"},
             {a, "2", "finishedWithinTimeLimit", "true", "true", "1", "11", "11"},
             {b, "1", "finishedWithinTimeLimit", "false", "true", "1", "6", "6"},
             {b, "1", "throwOutDroppedBread", "false", "true", "1", "6", "6"},
         }) {
        const auto& row =
            Find(checks, {{"session_id", c.session}, {"recipe_number", c.recipeNumber}, {"check", c.check}});
        const std::string what = c.session + "/" + c.recipeNumber + "/" + c.check;
        EXPECT_EQ(row.at("correct"), c.correct) << what;
        EXPECT_EQ(row.at("decided"), c.decided) << what;
        EXPECT_EQ(row.at("decisions"), c.decisions) << what;
        EXPECT_EQ(row.at("deciding_uid"), c.decidingUid) << what;
        EXPECT_EQ(row.at("linked_uid"), c.linkedUid) << what;
        EXPECT_EQ(row.at("recipe_id"), c.session == a ? "7" : "3") << what;
        // Both sides are truth values: the time must be empty exactly when the check was not
        // decided, and filled otherwise.
        EXPECT_EQ(row.at("decided_at").empty(), c.decided == "false") << what;
    }
    const auto& washed =
        Find(checks, {{"session_id", a}, {"recipe_number", "1"}, {"check", "washHandsBeforeStartingToCook"}});
    // The last row for this check points at action 4, so its time is 10:00:04 plus the one
    // millisecond. The deciding action 5 happened at 10:00:05.000, so the time comes from the
    // check's own row and not from that action.
    EXPECT_EQ(washed.at("decided_at"), "2027-01-02T10:00:04.001Z");
    EXPECT_EQ(washed.at("arm"), "Reminder");
    // The arm is taken from the study context. A run without one is marked "unknown" instead of
    // being left empty or dropped.
    EXPECT_EQ(Find(checks, {{"session_id", b}, {"check", "rinseVegetable"}}).at("arm"), "unknown");

    const auto participants = ReadTidy(dir / "participants.csv");
    ASSERT_EQ(participants.size(), 2u);
    // The figures follow from the scripted actions: LEVEL_START at uids 2 and 12 gives two levels
    // started, RECIPE_START at 3 and 8 two recipes started. Only the second attempt reaches
    // LEAVE_KITCHEN, so one recipe is completed. Start and end are the times of actions 1 and 13.
    const auto& first = Find(participants, {{"session_id", a}});
    for (const auto& [column, value] :
         std::vector<std::pair<std::string, std::string>>{{"participant_id", "p-a"},
                                                          {"arm", "Reminder"},
                                                          {"reminder_parameter", "110"},
                                                          {"module_id", "2"},
                                                          {"module_index", "1"},
                                                          {"language", "de"},
                                                          {"sign_in_type", "pid"},
                                                          {"device_id", "0123456789abcdef0123456789abcdef"},
                                                          {"device_model", "desk"},
                                                          {"started_at", "2027-01-02T10:00:01.000Z"},
                                                          {"ended_at", "2027-01-02T10:00:13.000Z"},
                                                          {"ended_game_time", "6.5"},
                                                          {"user_actions", "13"},
                                                          {"levels_started", "2"},
                                                          {"levels_completed", "1"},
                                                          {"recipes_started", "2"},
                                                          {"recipes_completed", "1"},
                                                          {"survey_clicked", "true"}})
        EXPECT_EQ(first.at(column), value) << column;
    // With no context the participant is still known by the pid its actions carry, and the
    // reminder parameter stays empty. Leaving the kitchen completes the recipe even though no meal
    // was served, while the level stays incomplete.
    const auto& second = Find(participants, {{"session_id", b}});
    for (const auto& [column, value] :
         std::vector<std::pair<std::string, std::string>>{{"participant_id", "p-b"},
                                                          {"arm", "unknown"},
                                                          {"reminder_parameter", ""},
                                                          {"levels_completed", "0"},
                                                          {"recipes_completed", "1"},
                                                          {"survey_clicked", "false"}})
        EXPECT_EQ(second.at(column), value) << column;
    // Only the form of this time is checked, since it is not one of the times the test sets
    // itself.
    EXPECT_THAT(second.at("session_opened_at"), ::testing::MatchesRegex(kIsoTime));

    // Stars count every attempt of the level; the time limit and the dropped bread only where they apply.
    const auto stars = ReadTidy(dir / "stars.csv");
    ASSERT_EQ(stars.size(), 2u * 9u);  // run A's first level and run B's; A's second level has no recipe
    // Joins earned and possible stars into one text, so "0/1", a star missed, cannot be mistaken
    // for "0/0", a star that was not on offer.
    const auto starOf = [&](const std::string& session, const std::string& row) {
        const auto& found = Find(stars, {{"session_id", session}, {"star_row", row}});
        return found.at("earned") + "/" + found.at("possible");
    };
    // The first attempt washed in time and the second did not, which earns one star of two. For
    // rinsing it is the other way round: the first attempt rinsed the chicken, and the second was
    // not decided, so its start value of true earns the star.
    EXPECT_EQ(starOf(a, "washHandsBeforeCookingStars"), "1/2");
    EXPECT_EQ(starOf(a, "doNotRinseRawMeatStars"), "1/2");
    EXPECT_EQ(starOf(a, "finishedWithinTimeLimitStars"), "0/0");
    EXPECT_EQ(starOf(a, "doNotConsumeDroppedItemsOrRinseBeforeConsume"), "0/0");
    EXPECT_EQ(starOf(b, "finishedWithinTimeLimitStars"), "0/1");
    EXPECT_EQ(starOf(b, "doNotConsumeDroppedItemsOrRinseBeforeConsume"), "0/1");
    // Level completion is the same for the whole level, so the first of its nine rows is enough.
    EXPECT_EQ(Find(stars, {{"session_id", a}}).at("level_completed"), "true");
    EXPECT_EQ(Find(stars, {{"session_id", b}}).at("level_completed"), "false");
}

TEST(ExportBundle, HoldsEveryResearchTableAndAReadmeButNoSecret) {
    PlayedRuns runs;
    // Puts an account with an easily recognised address and hash straight into the database.
    // Without it the search for secrets below would have nothing to find and would pass for no
    // reason.
    ASSERT_TRUE(runs.s.Store().Execute(
        "INSERT INTO users (auth_type, email, password_hash) VALUES ('wp', 'someone@example.org', "
        "'$argon2id$v=19$m=65536,t=2,p=1$c2VjcmV0c2FsdA$aGFzaGVkcGFzc3dvcmQ')"));
    const auto store = OpenPlatformStore(runs.s.StoreLocation(), std::make_shared<SchemaRegistry>(),
                                         SqliteConnection::Mode::ReadOnly);
    const auto dir = runs.s.Directory() / "bundle";
    std::vector<std::string> progress;
    const auto result = WriteExportBundle(*store, dir, {"the test database", "9.9.9"},
                                          [&](const std::string& line) { progress.push_back(line); });
    EXPECT_FALSE(progress.empty());

    // The expected names come from the store's own list of tables minus the excluded ones. A table
    // added to the schema is thus expected in the bundle until it is put on the excluded list.
    const auto excluded = ExportBundleExcludedTables();
    std::vector<std::string> expected{"README.txt",  "checks.csv",       "codebook.json",
                                      "codebook.md", "participants.csv", "stars.csv"};
    for (const auto& table : store->ListTables())
        if (std::find(excluded.begin(), excluded.end(), table.name) == excluded.end())
            expected.push_back(table.name + ".csv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(dir), expected);
    // Looks in the folder around the bundle, where a working copy with ".partial" in its name
    // would be left if it were not renamed or removed.
    for (const auto& name : Entries(runs.s.Directory())) EXPECT_THAT(name, Not(HasSubstr(".partial")));

    // A research table is exactly what the per-table export writes.
    const auto single = runs.s.Directory() / "user_action.csv";
    ASSERT_EQ(RunCommand({"export", "--db", runs.s.StoreLocation(), "--table", "user_action", "--out",
                          single.string()}),
              0);
    EXPECT_EQ(ReadFile(dir / "user_action.csv"), ReadFile(single));

    // No password hash, e-mail address or token digest reaches any file.
    const auto sessions = ReadCsv(ReadFile(dir / "sessions.csv"));
    // The column must be gone altogether. An empty column would pass the search for the values
    // below, but would still show up here.
    EXPECT_THAT(sessions.at(0), Not(::testing::Contains("session_token")));
    std::vector<std::string> secrets{"argon2id", "someone@example.org"};
    // The values are taken as the database stores them, so the search covers what an export could
    // really copy. Each session must have one, since the field is read without a check for NULL.
    for (const auto& row : runs.s.Query("SELECT session_token FROM sessions")) secrets.push_back(*row.at(0));
    // Each file is searched for each secret, the README and the codebook included, and not only
    // the tables that might hold one.
    for (const auto& name : Entries(dir))
        for (const auto& secret : secrets) EXPECT_THAT(ReadFile(dir / name), Not(HasSubstr(secret))) << name;

    const std::string readme = ReadFile(dir / "README.txt");
    EXPECT_THAT(readme, HasSubstr("database:       the test database"));
    EXPECT_THAT(readme, HasSubstr("server version: 9.9.9"));
    EXPECT_THAT(readme, ::testing::ContainsRegex(std::string("exported at: +") + kIsoTime));
    // The 19 rows are the 13 actions of run A and the 6 of run B. The blanks before the number and
    // the line break after it keep a longer number such as 119 or 190 from matching.
    EXPECT_THAT(readme, ::testing::ContainsRegex("user_action\\.csv +19\n"));
    // Three recipe attempts with 14 checks each make 42 rows.
    EXPECT_THAT(readme, ::testing::ContainsRegex("checks\\.csv +42\n"));

    // The codebook in the bundle describes every tidy column, with a type and a meaning.
    const auto codebook = json::parse(ReadFile(dir / "codebook.json"));
    // The names are collected in the codebook's order and compared with the CSV header as lists,
    // so order counts as well as presence. A table the codebook does not mention leaves the list
    // empty and fails.
    for (const char* tidy : {"participants", "checks", "stars"}) {
        const auto header = ReadCsv(ReadFile(dir / (std::string(tidy) + ".csv"))).at(0);
        std::vector<std::string> described;
        for (const auto& table : codebook.at("tables"))
            if (table.at("name") == tidy)
                for (const auto& column : table.at("columns")) {
                    described.push_back(column.at("name"));
                    EXPECT_THAT(column.at("type").get<std::string>(),
                                ::testing::AnyOf("integer", "real", "boolean", "text", "datetime"));
                    EXPECT_FALSE(column.at("meaning").get<std::string>().empty()) << column.at("name");
                }
        EXPECT_EQ(described, header) << tidy;
    }
    // Run A saved six of these rows and run B one. The returned counts use the file name with its
    // ending, not the table name.
    const auto counted = std::find(result.rowCounts.begin(), result.rowCounts.end(),
                                   std::pair<std::string, std::int64_t>{"ifsa_event.csv", 7});
    EXPECT_NE(counted, result.rowCounts.end());
}

namespace {

// The embedded store, failing the export of one table.
class FailingStore : public SqlitePlatformStore {
public:
    using SqlitePlatformStore::SqlitePlatformStore;
    // Fails for one table and hands the others on to the real export, so the bundle breaks off at
    // a read error while the rest of the store works normally.
    void ExportTable(const std::string& name, CsvWriter& out) override {
        if (name == "sessions") throw StoreError("disk I/O error");
        SqlitePlatformStore::ExportTable(name, out);
    }
};

}  // namespace

TEST(ExportBundle, NeverLeavesHalfABundleNorWritesIntoAFullFolder) {
    // The embedded store of its own, whichever store the other tests run on.
    InProcessServer s;
    const auto schema = std::make_shared<SchemaRegistry>();
    // The inner block opens the new database for writing, which creates it, and closes it again at
    // the closing brace. The read-only stores below could not create it themselves.
    const auto file = s.Directory() / "own.db";
    { SqlitePlatformStore made(file, schema, SqliteConnection::Mode::ReadWrite); }
    // A folder used for nothing but bundles, so that whatever is listed in it later was left by
    // WriteExportBundle or made by this test.
    const auto parent = s.Directory() / "exports";
    std::filesystem::create_directories(parent);

    FailingStore failing(file, schema, SqliteConnection::Mode::ReadOnly);
    EXPECT_THROW(WriteExportBundle(failing, parent / "bundle", {"db", "1"}), StoreError);
    // Neither the bundle nor a working folder beside it may remain after the error. Hidden names
    // would be listed too.
    EXPECT_TRUE(Entries(parent).empty());

    // A folder with something in it is refused and left as it was; an empty one is filled.
    SqlitePlatformStore store(file, schema, SqliteConnection::Mode::ReadOnly);
    std::filesystem::create_directories(parent / "full");
    std::ofstream(parent / "full" / "notes.txt") << "mine";
    EXPECT_THROW(WriteExportBundle(store, parent / "full", {"db", "1"}), std::runtime_error);
    // The file that was there before must be the only entry, which shows that the refusal came
    // before anything was written into the folder.
    EXPECT_EQ(Entries(parent / "full"), std::vector<std::string>{"notes.txt"});
    std::filesystem::create_directories(parent / "empty");
    WriteExportBundle(store, parent / "empty", {"db", "1"});
    EXPECT_TRUE(std::filesystem::exists(parent / "empty" / "README.txt"));
    // The parent is listed once more after a success and a refusal: "bundle" did not come back,
    // and no working folder is left next to the two made here.
    EXPECT_EQ(Entries(parent), (std::vector<std::string>{"empty", "full"}));
}

TEST(ExportBundle, TheExportCommandWritesTheBundleOrOneTableIntoAFolder) {
    PlayedRuns runs;
    const auto dir = runs.s.Directory() / "bundle";
    // Without --table the command writes the whole bundle, and --out names its folder, which does
    // not have to exist yet.
    EXPECT_EQ(RunCommand({"export", "--db", runs.s.StoreLocation(), "--out", dir.string()}), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "checks.csv"));
    EXPECT_THAT(ReadFile(dir / "README.txt"), HasSubstr("server version: "));
    // Once written, the same folder is not written again.
    EXPECT_EQ(RunCommand({"export", "--db", runs.s.StoreLocation(), "--out", dir.string()}), 1);

    const auto folder = runs.s.Directory() / "tables";
    // The folder has to exist beforehand, because that is what tells the command to treat --out as
    // a place for the file and not as the file's own name.
    std::filesystem::create_directories(folder);
    EXPECT_EQ(RunCommand({"export", "--db", runs.s.StoreLocation(), "--table", "ifsa_event", "--out",
                          folder.string()}),
              0);
    // The file is named after the table, and its bytes are the same as in the bundle.
    EXPECT_EQ(ReadFile(folder / "ifsa_event.csv"), ReadFile(dir / "ifsa_event.csv"));
}

TEST(TimeText, GivesIsoUtcWithMilliseconds) {
    // An empty optional as the expected value means that the text cannot be read as a time.
    struct Case {
        std::string stored;
        std::optional<std::string> iso;
    };
    // A bare number is milliseconds since 1970, so 1798897695078 ends in .078. A time without a
    // zone is read as UTC. A fraction is brought to three digits: .09 becomes .090. An offset is
    // taken off: 01:30 at +02:00 is 23:30 the day before, and 01:30 at -0130 is 03:00. Month 13,
    // the zone letter Q and a point with no digits after it are refused.
    for (const auto& c : std::vector<Case>{
             {"1798897695078", "2027-01-02T13:48:15.078Z"},
             {"0", "1970-01-01T00:00:00.000Z"},
             {"2027-01-02 13:48:15", "2027-01-02T13:48:15.000Z"},
             {"2027-01-02T13:48:15.09Z", "2027-01-02T13:48:15.090Z"},
             {"2027-01-02T13:48:15.1234", "2027-01-02T13:48:15.123Z"},
             {"2027-01-02T01:30:00+02:00", "2027-01-01T23:30:00.000Z"},
             {"2027-01-02T01:30:00-0130", "2027-01-02T03:00:00.000Z"},
             {"2024-02-29T23:59:59.999Z", "2024-02-29T23:59:59.999Z"},
             {"", std::nullopt},
             {"yesterday", std::nullopt},
             {"2027-13-02T00:00:00Z", std::nullopt},
             {"2027-01-02T00:00:00Q", std::nullopt},
             {"2027-01-02T00:00:00.", std::nullopt},
         })
        EXPECT_EQ(TimeText::ToIso(c.stored), c.iso) << c.stored;
}
