// The two demo scripts played by the real velmora executable, headless, against the real platform
// server: the run completes, every row it saved is confirmed, and the summary and the database
// agree on the rows per table and on the outcome of every reported check.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/research_client/FaultProxy.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The outcome of one run of the executable. The status stays -1 when the program could not be
// started, was killed at the time limit or ended by a signal; otherwise it is the exit code.
struct ChildRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// A file that cannot be opened reads as an empty string, so callers notice it by the content they
// expect.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// velmora with `args`, the server's keys in its environment; killed after `seconds`.
ChildRun Velmora(const std::vector<std::string>& args, const test_support::PlatformServerFixture& server,
                 const fs::path& folder, int seconds = 120) {
    // The packaged settings ask for a sign-in; unless told otherwise, these runs play as a study run
    // by pid alone does.
    std::vector<std::string> argv{VELMORA_EXECUTABLE};
    if (std::find(args.begin(), args.end(), "--signin") == args.end()) {
        argv.push_back("--signin");
        argv.push_back("none");
    }
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VELMORA_API_KEY=", 16) != 0 &&
            std::strncmp(*e, "VELMORA_POINTS_API_KEY=", 23) != 0)
            env.emplace_back(*e);
    env.push_back("VELMORA_API_KEY=" + server.ApiKey());
    env.push_back("VELMORA_POINTS_API_KEY=" + server.PointsApiKey());

    const fs::path out = folder / "stdout.txt", err = folder / "stderr.txt";
    const test_support::ChildExit exit = test_support::RunChild(argv, env, out, err, seconds);
    ChildRun run;
    if (!exit.startError.empty()) {
        run.errors = "cannot start velmora: " + exit.startError;
        return run;
    }
    run.status = exit.status;
    run.output = ReadFile(out);
    run.errors = ReadFile(err);
    return run;
}

class Database {
public:
    explicit Database(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file;
    }
    ~Database() { sqlite3_close(db_); }
    // Every row of `sql`, each column as text.
    std::vector<std::vector<std::string>> Rows(const std::string& sql) const {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }
    long Count(const std::string& table) const {
        return std::stol(Rows("SELECT COUNT(*) FROM " + table)[0][0]);
    }

private:
    sqlite3* db_ = nullptr;
};

// The kitchen's research tables: the class name each row is sent under, and its table.
const std::map<std::string, std::string> kTables{{"UserAction", "user_action"},
                                                 {"AppSettings", "app_settings"},
                                                 {"Feedback", "feedback"},
                                                 {"LocationState", "location_state"},
                                                 {"FoodState", "food_state"},
                                                 {"ObjectState", "object_state"},
                                                 {"DistrationState", "distraction_state"},
                                                 {"IFSAEvent", "ifsa_event"},
                                                 {"ReminderEvent", "reminder_event"},
                                                 {"StudyContext", "study_context"}};

// The code each check is reported under (the time limit is not reported).
const std::map<std::string, int> kSubtypes{
    {"washHandsBeforeStartingToCook", 11},
    {"rinseVegetable", 21},
    {"washHandsAfterRawMeatHandled", 31},
    {"washHandsAfterUnwashedVegetable", 32},
    {"washKnifeWithDetergentAfterMeatHandled", 41},
    {"washKnifeWithDetergentAfterVegetableHandled", 42},
    {"washCuttingBoardWithDetergentAfterMeatHandled", 43},
    {"washCuttingBoardWithDetergentAfterVegetableHandled", 44},
    {"cleanWorktopAfterMeatHandled", 51},
    {"cleanWorktopAfterVegetableHandled", 52},
    {"checkDonenessWithThermometer", 61},
    {"doNotRinseRawPoultryOrMeat", 71},
    {"throwOutDroppedBread", 81},
};

// Plays one demo script into a fresh server and data folder (`extra`: further arguments, such as
// another content file); answers the summary.
Json PlayDemo(const std::string& script, test_support::PlatformServerFixture& server,
              const std::vector<std::string>& extra = {}, const std::string& platform = "") {
    const fs::path folder = server.Directory() / "game";
    fs::create_directories(folder);
    const fs::path summaryFile = folder / "summary.json";
    std::vector<std::string> args{"--headless",
                                  "--platform",
                                  platform.empty() ? server.BaseUrl() : platform,
                                  "--data-dir",
                                  (folder / "data").string(),
                                  "--script",
                                  std::string(VELMORA_SOURCE_DIR) + "/resources/scripts/" + script,
                                  "--summary",
                                  summaryFile.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const ChildRun run = Velmora(args, server, folder);
    EXPECT_EQ(run.status, 0) << script << "\n"
                             << run.output
                             << run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    EXPECT_NE(run.output.find("Research rows"), std::string::npos) << "the summary is printed";
    Json summary = Json::parse(ReadFile(summaryFile), nullptr, false);
    EXPECT_FALSE(summary.is_discarded()) << "no summary was written";
    return summary;
}

// The summary and the database tell the same story.
void ExpectSummaryMatchesDatabase(const Json& summary, const fs::path& databaseFile) {
    Database db(databaseFile);
    EXPECT_EQ(summary.at("result"), "completed");
    EXPECT_EQ(summary.at("rowsPending"), 0);
    EXPECT_EQ(summary.at("rowsSaved"), summary.at("rowsConfirmed"));
    for (const auto& [table, name] : kTables) {
        const long stored = db.Count(name);
        const Json& counts = summary.at("rows");
        if (!counts.contains(table)) {
            EXPECT_EQ(stored, 0) << table << " rows that the summary does not know of";
            continue;
        }
        EXPECT_EQ(counts[table].at("saved"), counts[table].at("confirmed")) << table;
        EXPECT_EQ(counts[table].at("confirmed").get<long>(), stored) << table;
    }
    EXPECT_GT(summary.at("rows").at("UserAction").at("confirmed").get<long>(), 20);

    // Each reported check of each recipe: its last row (of the user action's recipe) carries the
    // outcome the summary gives.
    ASSERT_EQ(summary.at("levels").size(), 1u);
    const auto rows = db.Rows(
        "SELECT u.recipe_id, i.subtype, i.correct_handling FROM ifsa_event i JOIN user_action u"
        " ON u.session_id = i.session_id AND u.uid = i.user_action_uid ORDER BY i.id");
    std::map<std::pair<int, int>, bool> last;
    for (const auto& row : rows) last[{std::stoi(row[0]), std::stoi(row[1])}] = row[2] == "1";
    for (const Json& recipe : summary.at("levels")[0].at("recipes")) {
        const int id = recipe.at("recipe").get<int>();
        SCOPED_TRACE("recipe " + std::to_string(id));
        for (const auto& [check, subtype] : kSubtypes) {
            const Json& outcome = recipe.at("checks").at(check);
            ASSERT_TRUE(outcome.at("decided").get<bool>()) << check << " is decided when the kitchen is left";
            const auto found = last.find({id, subtype});
            ASSERT_NE(found, last.end()) << check << " has no row";
            EXPECT_EQ(found->second, outcome.at("Correct").get<bool>()) << check;
        }
    }
    EXPECT_EQ(static_cast<long>(rows.size()), db.Count("ifsa_event"))
        << "every check row names its user action";
}

// The clips the summary lists, by clip or list name ("CutBread_2" is of the list "CutBread").
std::vector<std::string> SoundsHeard(const Json& summary) {
    std::vector<std::string> names;
    for (const Json& sound : summary.at("sounds")) {
        std::string clip = sound.at("clip").get<std::string>();
        const auto cut = clip.rfind('_');
        if (cut != std::string::npos && cut + 1 < clip.size() &&
            clip.find_first_not_of("0123456789", cut + 1) == std::string::npos)
            clip.resize(cut);
        names.push_back(clip);
    }
    return names;
}

TEST(DemoScripts, PlayedWellAndBadlyTheSummaryAndTheDatabaseAgree) {
    double completion[2] = {0.0, 0.0};
    int i = 0;
    for (const char* script : {"demo-good.json", "demo-bad.json"}) {
        SCOPED_TRACE(script);
        test_support::PlatformServerFixture server;
        server.Start();
        const Json summary = PlayDemo(script, server);
        if (summary.is_discarded()) return;
        server.Stop();  // the database is complete and quiet
        ExpectSummaryMatchesDatabase(summary, server.DatabasePath());
        // The volumes the game started with are research data.
        EXPECT_GE(summary.at("rows").at("AppSettings").at("confirmed").get<long>(), 1);
        if (i == 0) {
            // The script's first actions, as heard: the menu, then bread cut on the board.
            const auto heard = SoundsHeard(summary);
            const std::vector<std::string> expected{
                "MenuMusic",   "PickUpBread",  "PutDownBread", "PickUpKnife", "CutBread",
                "CuttingDone", "PutDownKnife", "FridgeOpen",   "PickUpSalat", "FryingLoop"};
            auto at = heard.begin();
            for (const auto& clip : expected) {
                at = std::find(at, heard.end(), clip);
                ASSERT_NE(at, heard.end()) << clip << " is not heard (in this order)";
            }
        }
        completion[i++] = summary.at("levels")[0].at("completion").get<double>();
    }
    EXPECT_GE(completion[0], 0.85) << "the good demo plays well";
    EXPECT_LE(completion[1], 0.3) << "the bad demo plays badly";
}

// An anonymous sign-in needs no player: the script's first step waits for it to reach the start
// menu, and the play is the same as without a sign-in.
TEST(DemoScripts, AfterAnAnonymousSignInTheDemoPlaysFromTheStartMenu) {
    test_support::PlatformServerFixture server;
    server.Start();
    const Json summary = PlayDemo("demo-good.json", server, {"--signin", "anon"});
    if (summary.is_discarded()) return;
    server.Stop();
    ExpectSummaryMatchesDatabase(summary, server.DatabasePath());
    Database db(server.DatabasePath());
    EXPECT_EQ(db.Rows("SELECT id FROM user_sessions").size(), 1u) << "one anonymous session";
}

TEST(DemoScripts, AStepThatCannotBeDoneEndsTheRunWithStatus2NamingIt) {
    test_support::PlatformServerFixture server;
    server.Start();
    const fs::path folder = server.Directory() / "game";
    fs::create_directories(folder);
    const fs::path script = folder / "typo.json";
    std::ofstream(script) << R"([{"selectLevel": 1}, {"tap": "Fridge"}, {"tap": "Chiken"}])";
    const ChildRun run =
        Velmora({"--headless", "--platform", server.BaseUrl(), "--data-dir", (folder / "data").string(),
                 "--script", script.string(), "--summary", (folder / "summary.json").string()},
                server, folder);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(R"(step 3 {"tap":"Chiken"}: no such object "Chiken")"), std::string::npos)
        << run.errors;
    // What it did until then is reported and stored all the same.
    const Json summary = Json::parse(ReadFile(folder / "summary.json"));
    EXPECT_EQ(summary.at("stepsDone"), 2);
    EXPECT_EQ(summary.at("rowsSaved"), summary.at("rowsConfirmed"));
}

}  // namespace

namespace {

TEST(DemoScripts, ScreenshotStepsSaveTheFrameWhenDrawnOffscreen) {
    test_support::PlatformServerFixture server;
    server.Start();
    const fs::path folder = server.Directory() / "game";
    fs::create_directories(folder);
    const fs::path script = folder / "pictures.json";
    std::ofstream(script) << R"([{"screenshot": "menu"}, {"selectLevel": 1}, {"screenshot": "kitchen"}])";
    const fs::path shots = folder / "shots";
    const ChildRun run =
        Velmora({"--offscreen", "--size", "640x360", "--platform", server.BaseUrl(), "--data-dir",
                 (folder / "data").string(), "--script", script.string(), "--screenshots", shots.string()},
                server, folder);
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const char* name : {"menu.png", "kitchen.png"}) {
        const std::string png = ReadFile(shots / name);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
    }
    // The menu and the kitchen are different pictures.
    EXPECT_NE(ReadFile(shots / "menu.png"), ReadFile(shots / "kitchen.png"));
}

}  // namespace

namespace {

// The feedback page rows and the results rows they report.
const std::map<std::string, std::string> kFeedbackRows{
    {"WASH_HANDS_WITH_SOAP_BEFORE_COOKING", "washHandsBeforeCookingStars"},
    {"DO_NOT_RINSE_MEAT_OR_POULTRY", "doNotRinseRawMeatStars"},
    {"RINSE_VEGETABLE", "rinseVegetablesBeforePreparing"},
    {"WASH_HANDS_WITH_SOAP", "washHandsWithSoapAfterHandlingFoodStars"},
    {"CLEAN_TOOLS_WITH_DETERGANT", "washFoodPreparationToolAfterApplyingToFoodStars"},
    {"CLEAN_WORKTOP", "cleanWorkshopStars"},
    {"CHECK_MEAT_OR_POULTRY_REACHES_74", "cookMeatAndPoultryThroughStars"},
    {"THROW_OUT_DROPPED_FOOD", "doNotConsumeDroppedItemsOrRinseBeforeConsume"},
};

// A level of two recipes with feedback: the cat comes at the first chicken pick-up and the first
// slice of bread falls; the script puts the cat out, throws the slice away, plays the second
// recipe and pages through every results page to the continue screen.
TEST(DemoScripts, AFeedbackLevelWithTheCatIsPlayedThroughEveryResultsPage) {
    test_support::PlatformServerFixture server;
    server.Start();
    const Json summary = PlayDemo(
        "demo-level.json", server,
        {"--content", std::string(VELMORA_SOURCE_DIR) + "/tests/app_script/content/feedback-level.json"});
    if (summary.is_discarded()) return;
    server.Stop();
    ExpectSummaryMatchesDatabase(summary, server.DatabasePath());

    const Json& level = summary.at("levels")[0];
    ASSERT_EQ(level.at("recipes").size(), 2u);
    EXPECT_EQ(level.at("recipes")[0].at("recipe"), 701);
    EXPECT_EQ(level.at("recipes")[1].at("recipe"), 702);
    EXPECT_EQ(level.at("recipes")[1].at("index"), 1);
    EXPECT_EQ(summary.at("resultsPage"), "ContinueScreen");
    // The results cover both recipes.
    EXPECT_EQ(level.at("stars").at("washHandsBeforeCookingStars").at("possible"), 2);
    EXPECT_TRUE(level.at("recipes")[0].at("checks").at("throwOutDroppedBread").at("Correct").get<bool>());

    Database db(server.DatabasePath());
    // Each feedback page reported what the results rows show; the pages were left at the end.
    const auto feedback = db.Rows("SELECT feecback_type, num_correct, total_num FROM feedback ORDER BY id");
    EXPECT_EQ(feedback.size(), kFeedbackRows.size());
    for (const auto& row : feedback) {
        ASSERT_TRUE(kFeedbackRows.count(row[0])) << row[0];
        const Json& stars = level.at("stars").at(kFeedbackRows.at(row[0]));
        EXPECT_EQ(std::stoi(row[1]), stars.at("earned").get<int>()) << row[0];
        EXPECT_EQ(std::stoi(row[2]), stars.at("possible").get<int>()) << row[0];
    }
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM user_action WHERE event_id = 'FEEDBACK_END'")[0][0], "1");

    // The cat: it came once, in the first recipe, on a worktop section, and was put out from the hand.
    const auto starts = db.Rows(
        "SELECT uid, recipe_id, current_location_id FROM user_action WHERE event_id = 'DISTRACTION_START'");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0][1], "701");
    EXPECT_EQ(starts[0][2].rfind("COUNTER_TOP_", 0), 0u) << starts[0][2];
    const auto cat = db.Rows(
        "SELECT d.user_action_id, d.location_id, d.counter, d.active_time, d.contaminated_by, u.event_id"
        " FROM distraction_state d JOIN user_action u ON u.session_id = d.session_id AND u.uid = "
        "d.user_action_id"
        " WHERE d.distraction_type = 'DISTRACT_CAT' ORDER BY d.id");
    ASSERT_GE(cat.size(), 2u);
    EXPECT_EQ(cat.front()[0], starts[0][0]);
    EXPECT_EQ(cat.front()[1], starts[0][2]);
    EXPECT_EQ(cat.front()[3], "0") << "no active time when it appears";
    EXPECT_EQ(cat.back()[5], "DISTRACTION_END");
    EXPECT_EQ(cat.back()[1], "HAND") << "put out from the hand";
    EXPECT_GT(std::stol(cat.back()[3]), 0) << "the time it was in the kitchen";
    for (const auto& row : cat) {
        EXPECT_EQ(row[2], "1") << "one visit";
        EXPECT_EQ(row[4], "DISTRACT_CAT");
    }
    // The dropped slice: thrown out, its visit ended with a user action of its own.
    const auto bread = db.Rows(
        "SELECT d.location_id, u.event_id FROM distraction_state d JOIN user_action u"
        " ON u.session_id = d.session_id AND u.uid = d.user_action_id"
        " WHERE d.distraction_type = 'TRASH_BREAD' ORDER BY d.id");
    ASSERT_GE(bread.size(), 2u);
    EXPECT_EQ(bread.front()[0], "FLOOR");
    EXPECT_EQ(bread.back()[0], "TRASH_BIN");
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM user_action WHERE event_id = 'DISTRACTION_END'")[0][0], "2")
        << "the cat and the slice";
}

}  // namespace

namespace {

// A server slower than the game: rows pile up in the outbox, and those saved just before the kitchen
// reloads for the second recipe are answered after the kitchen that saved them is gone. Each is
// counted as confirmed all the same, and the run ends once the server has every row.
TEST(DemoScripts, WithASlowServerEveryRowIsConfirmedAcrossTheKitchenReload) {
    test_support::PlatformServerFixture server;
    server.Start();
    velmora_tests::FaultProxy slow(
        server.Port(),
        [](std::size_t, const std::string& target) {
            return target.find("/trelis/save") != std::string::npos ? velmora_tests::FaultProxy::Fault::Slow
                                                                    : velmora_tests::FaultProxy::Fault::Pass;
        },
        0.03);
    const Json summary = PlayDemo(
        "demo-level.json", server,
        {"--content", std::string(VELMORA_SOURCE_DIR) + "/tests/app_script/content/feedback-level.json"},
        slow.BaseUrl());
    if (summary.is_discarded()) return;
    server.Stop();
    EXPECT_EQ(summary.at("result"), "completed");
    EXPECT_EQ(summary.at("rowsPending"), 0);
    EXPECT_EQ(summary.at("rowsConfirmed"), summary.at("rowsSaved"));
    long stored = 0;
    Database db(server.DatabasePath());
    for (const auto& [table, name] : kTables) stored += db.Count(name);
    EXPECT_EQ(summary.at("rowsSaved").get<long>(), stored) << "one row in the database for each row saved";
    std::cout << "[figures] slow server: " << summary.at("rowsConfirmed") << " of " << summary.at("rowsSaved")
              << " rows confirmed, " << stored << " stored, "
              << slow.Count(velmora_tests::FaultProxy::Fault::Slow) << " slowed saves\n";
}

}  // namespace

namespace {

// A panel worker arriving with a pid, in a build that binds the launch-parameter login: signed in
// by the pid ("OSTREL" + pid), the consent forms agreed to (the consent step is scripted here: the
// worker's answers are sent to the platform before the run, so the stand-alone form finds every
// form agreed and goes on), then a recipe played. Every row after the consent names the worker,
// and the consent records name the worker's id.
TEST(PanelWorker, ByLaunchParameterTheConsentedWorkersRowsCarryItsToken) {
    test_support::PlatformServerFixture server;
    server.Start();
    const std::string worker = "OSTREL4711";
    {
        test_support::HttpTestClient client(server.ApiRoot());
        const std::map<std::string, std::vector<std::string>> boxes{
            {"account", {"account_data", "account_contact"}},
            {"tos", {"tos_accept"}},
            {"game", {"game_research", "game_age", "game_quotes"}}};
        for (const char* language : {"en-US", "da-DA", "es-ES", "de-DE"}) {
            Json consents = Json::array();
            for (const auto& [type, names] : boxes)
                for (const auto& name : names)
                    consents.push_back({{"name", name},
                                        {"status", true},
                                        {"required", false},
                                        {"gameVersionId", 1},
                                        {"type", type}});
            const auto sent = client.PostForm("/consent/update",
                                              {{"sessionToken", ""},
                                               {"language", language},
                                               {"consents", consents.dump()},
                                               {"authType", "mturk"},
                                               {"mturkId", worker}},
                                              {{"api-key", server.ApiKey()}});
            ASSERT_EQ(sent.status, 200) << sent.body;
        }
    }
    const fs::path folder = server.Directory() / "game";
    fs::create_directories(folder);
    const ChildRun run =
        Velmora({"--headless", "--platform", server.BaseUrl(), "--data-dir", (folder / "data").string(),
                 "--signin", "mturk", "--pid-login", "--query", "pid=4711", "--script",
                 std::string(VELMORA_SOURCE_DIR) + "/resources/scripts/demo-good.json", "--summary",
                 (folder / "summary.json").string()},
                server, folder);
    const Json summary = Json::parse(ReadFile(folder / "summary.json"), nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << run.errors;
    server.Stop();
    EXPECT_EQ(summary.at("levels")[0].at("completion").get<double>(), 1.0) << run.output;
    // The two rows saved in the sign-in scene (the study context and GAME_START), before the worker
    // had an id, wait in the outbox of the player without one (the research client's folder per
    // player) and go at a later start.
    EXPECT_EQ(summary.at("rowsSaved").get<long>() - summary.at("rowsConfirmed").get<long>(), 2) << run.output;

    Database db(server.DatabasePath());
    EXPECT_EQ(db.Rows("SELECT DISTINCT auth_type FROM sessions"),
              (std::vector<std::vector<std::string>>{{"mturk"}}));
    const auto workers = db.Rows("SELECT DISTINCT worker_id FROM user_action WHERE worker_id IS NOT NULL");
    EXPECT_EQ(workers, (std::vector<std::vector<std::string>>{{worker}}));
    EXPECT_GT(std::stol(db.Rows("SELECT COUNT(*) FROM user_action WHERE worker_id = '" + worker + "'")[0][0]),
              20);
    EXPECT_EQ(db.Rows("SELECT DISTINCT worker_id FROM consent_records"),
              (std::vector<std::vector<std::string>>{{worker}}));
}

}  // namespace

namespace {

// Every stored row of the kitchen's tables, by table, each row its columns (with their names).
using Table = std::vector<std::vector<std::pair<std::string, std::string>>>;

std::map<std::string, Table> StoredRows(const fs::path& databaseFile) {
    Database db(databaseFile);
    std::map<std::string, Table> out;
    for (const auto& [type, table] : kTables) {
        const auto names = db.Rows("SELECT name FROM pragma_table_info('" + table + "')");
        for (const auto& row : db.Rows("SELECT * FROM " + table + " ORDER BY id")) {
            std::vector<std::pair<std::string, std::string>> named;
            for (std::size_t i = 0; i < row.size() && i < names.size(); ++i)
                named.emplace_back(names[i][0], row[i]);
            out[table].push_back(std::move(named));
        }
    }
    return out;
}

// Reduced motion changes what the player sees, never what is recorded or when: the demo played
// with it gives the rows, and the game times in them, of the demo played without it. Whatever
// differs between two plays without it (ids, sessions, clock times) is left out of the comparison.
TEST(DemoScripts, ReducedMotionLeavesEveryResearchRowAndItsTimingAsItWas) {
    auto play = [](bool reduced) {
        test_support::PlatformServerFixture server;
        server.Start();
        const fs::path data = server.Directory() / "game" / "data";
        fs::create_directories(data);
        if (reduced) std::ofstream(data / "settings.json") << R"({"ReducedMotion": 1})";
        const Json summary = PlayDemo("demo-good.json", server);
        server.Stop();
        EXPECT_FALSE(summary.is_discarded());
        return StoredRows(server.DatabasePath());
    };
    const auto first = play(false), again = play(false), reduced = play(true);

    // Measured on the wall clock (the frames of a headless play are not): they differ run by run
    // even where two runs happen to agree.
    const std::set<std::string> wallClock{"client_time", "received_at", "contaminiated_since"};
    std::set<std::string> leftOut;
    for (const auto& [table, rows] : first) {
        ASSERT_EQ(again.at(table).size(), rows.size())
            << table << ": two plays without reduced motion differ";
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (wallClock.count(rows[r][c].first) || again.at(table)[r][c].second != rows[r][c].second)
                    leftOut.insert(table + "." + rows[r][c].first);
    }
    std::size_t compared = 0;
    for (const auto& [table, rows] : first) {
        SCOPED_TRACE(table);
        ASSERT_EQ(reduced.at(table).size(), rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const auto& [column, value] = rows[r][c];
                if (leftOut.count(table + "." + column)) continue;
                if (table == "study_context" && column == "accessibility") {
                    EXPECT_EQ(reduced.at(table)[r][c].second, R"({"textScale":1.0,"reducedMotion":true})");
                    continue;
                }
                ++compared;
                EXPECT_EQ(reduced.at(table)[r][c].second, value) << "row " << r << ", " << column;
            }
    }
    // The comparison covers the game's own times, not only the names of things.
    EXPECT_EQ(leftOut.count("user_action.timer_time"), 0u) << ::testing::PrintToString(leftOut);
    EXPECT_GT(compared, 1000u);
    std::cout << compared << " values compared; left out as they differ between any two plays: "
              << ::testing::PrintToString(leftOut) << "\n";
}

}  // namespace
