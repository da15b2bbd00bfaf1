// Determinism as a tested property: each demo script is played headless by the velmora
// executable against a fresh platform server, its input trace is replayed against another fresh
// server, and the two databases hold the same research rows (same tables, order and values;
// wall-clock times and the ids the service and the device make up aside) and the two summaries
// agree. A replay in another window size gives the same decisions, and a game killed mid-play
// leaves a trace readable up to its last complete record.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/replay/TracePlayer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PlatformServerFixture.h"

// Runs the game as a child process and compares what two runs left on disk. Play runs a script and
// finds the trace folder it wrote; Replay feeds that folder to a game on a second server, so the
// play must have finished first. Both go through Velmora, which sets the environment, collects the
// errors and reads the summary. ExpectSameRows then opens the two databases and compares them
// table by table. The kill test starts the process itself, because it needs the process id while
// the game is still running.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drops inherited values of the two keys before adding this server's, as a name that occurs twice
// leaves open which one the child reads. 16 and 23 are the lengths of the names with their '=', so
// a longer name that merely starts alike is kept.
std::vector<std::string> Environment(const test_support::PlatformServerFixture& server) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VELMORA_API_KEY=", 16) != 0 &&
            std::strncmp(*e, "VELMORA_POINTS_API_KEY=", 23) != 0)
            env.emplace_back(*e);
    env.push_back("VELMORA_API_KEY=" + server.ApiKey());
    env.push_back("VELMORA_POINTS_API_KEY=" + server.PointsApiKey());
    return env;
}

// status stays -1 until a child has been run. After a run whose summary file is missing or broken,
// summary is a discarded JSON value.
struct GameRun {
    int status = -1;
    std::string errors;
    Json summary;
    double seconds = 0.0;
};

// velmora with `args` and a summary file, against `server`.
GameRun Velmora(std::vector<std::string> args, const test_support::PlatformServerFixture& server,
                const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path summary = folder / "summary.json";
    // The executable goes first, as argv[0]; the shared options follow the caller's own.
    args.insert(args.begin(), VELMORA_EXECUTABLE);
    for (const std::string more : {"--headless", "--platform"}) args.push_back(more);
    args.push_back(server.BaseUrl());
    args.push_back("--summary");
    args.push_back(summary.string());
    const auto began = Clock::now();
    const auto exit =
        test_support::RunChild(args, Environment(server), folder / "stdout.txt", folder / "stderr.txt", 180);
    GameRun run;
    // Taken before the output files are read, so it covers the child's start and exit but not the
    // parsing.
    run.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    run.status = exit.status;
    // A failure to start and the child's own stderr share one text, so a failed check can print
    // either.
    run.errors = exit.startError + ReadFile(folder / "stderr.txt");
    // The last argument turns exceptions off: bad or empty text gives a discarded value, which the
    // tests look for with is_discarded.
    run.summary = Json::parse(ReadFile(summary), nullptr, false);
    return run;
}

// Keeps the last 3000 characters: 5000 gives those from 2000 on, 100 gives all of them. The
// comparison comes first because the unsigned subtraction would wrap for a short text.
std::string Tail(const std::string& text) {
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

fs::path Script(const std::string& name) {
    return fs::path(VELMORA_SOURCE_DIR) / "resources/scripts" / name;
}

// EXPECT, since the function returns a value. With no trace the path is empty; with several the
// test is marked failed and the first one visited is returned.
fs::path OnlyTrace(const fs::path& dataFolder) {
    std::vector<fs::path> traces;
    for (const auto& entry : fs::directory_iterator(dataFolder / "traces")) traces.push_back(entry.path());
    EXPECT_EQ(traces.size(), 1u);
    return traces.empty() ? fs::path() : traces.front();
}

// A read-only connection, so the comparison cannot change what it reads. Values come back as text
// whatever their column type, and two rows match when their texts do.
class Database {
public:
    explicit Database(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Database() { sqlite3_close(db_); }
    std::vector<std::vector<std::string>> Rows(const std::string& sql) const {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        // A statement that does not compile marks the test as failed and gives no rows, so the
        // message names the SQL instead of leaving a puzzling mismatch.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                // SQL NULL becomes "<null>" and so differs from empty text. The text is copied at
                // once, because SQLite's pointer does not outlive the next step.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }
    // index counts from 0; at() throws if a row has fewer columns.
    std::vector<std::string> Column(const std::string& sql, int index = 0) const {
        std::vector<std::string> out;
        for (const auto& row : Rows(sql)) out.push_back(row.at(static_cast<std::size_t>(index)));
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// What may differ between a play and its replay: wall-clock times, and what the service, the
// device and the outbox make up (tokens, installation ids, idempotency keys and their digests).
const std::set<std::string> kAside{"client_time",     "received_at",    "created_at",
                                   "updated_at",      "install_id",     "device_id",
                                   "idempotency_key", "request_digest", "session_token"};

// Every table, row by row in stored order, with the columns aside left out; `alsoAside` for
// columns a replay is allowed to change (the screen size).
std::map<std::string, std::vector<std::vector<std::string>>> Contents(
    const fs::path& file, const std::set<std::string>& alsoAside = {}) {
    Database db(file);
    std::map<std::string, std::vector<std::vector<std::string>>> contents;
    // The played run delivered its trace's chunks; a replay delivers none (checked apart).
    for (const std::string& table :
         db.Column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                   "LIKE 'sqlite_%' AND name <> 'trace_chunks'")) {
        std::vector<std::string> kept;
        // The columns come from the schema, so a new one is compared without a change here unless
        // it is named in kAside or alsoAside. The quotes keep a name valid even if it is an SQL
        // keyword.
        for (const std::string& column : db.Column("SELECT name FROM pragma_table_info('" + table + "')"))
            if (!kAside.count(column) && !alsoAside.count(column)) kept.push_back("\"" + column + "\"");
        std::string select = "SELECT ";
        // Columns "a" and "b" give SELECT "a", "b"; the first gets no comma before it.
        for (std::size_t i = 0; i < kept.size(); ++i) select += (i ? ", " : "") + kept[i];
        // Sorted by rowid, so the same rows stored in another order count as a difference.
        auto rows = db.Rows(select + " FROM \"" + table + "\" ORDER BY rowid");
        // With the table's name in front, a printed mismatch says where the row belongs.
        for (auto& row : rows) row.insert(row.begin(), table);
        contents[table] = std::move(rows);
    }
    return contents;
}

// The summary without what names the run itself (its script or trace, its step counts).
Json PlayOf(Json summary) {
    // Works on a copy, so the caller's summary stays whole, and erasing an absent key does
    // nothing. On a discarded value erase throws, so a summary has to have parsed before it comes
    // here.
    for (const char* own : {"script", "steps", "stepsDone", "replay", "frames"}) summary.erase(own);
    return summary;
}

// The ASSERTs return from this function alone; the calling test runs on with the failure recorded.
void ExpectSameRows(const fs::path& played, const fs::path& replayed,
                    const std::set<std::string>& alsoAside = {}) {
    const auto a = Contents(played, alsoAside), b = Contents(replayed, alsoAside);
    // Equal counts, plus a lookup of each played table in the replay, prove that both have the
    // same set of tables.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [table, rows] : a) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(b.count(table));
        const auto& other = b.at(table);
        ASSERT_EQ(rows.size(), other.size());
        for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], other[i]) << "row " << i;
    }
    // Two empty databases would be equal as well; this shows that the play recorded actions.
    EXPECT_GT(a.at("user_action").size(), 10u);
    EXPECT_FALSE(Database(played).Column("SELECT COUNT(*) FROM trace_chunks").at(0) == "0")
        << "the play delivers its trace";
    EXPECT_EQ(Database(replayed).Column("SELECT COUNT(*) FROM trace_chunks"), std::vector<std::string>{"0"})
        << "a replay uploads nothing";
}

// trace is the folder the play wrote, empty when none was found.
struct Played {
    GameRun run;
    fs::path trace;
};

// The level script plays a level with feedback and the cat, from its own content.
std::vector<std::string> ContentOf(const std::string& script) {
    // Gives either no arguments or exactly two, the option and its path; the kill test indexes
    // both.
    if (script != "demo-level.json") return {};
    return {"--content", std::string(VELMORA_SOURCE_DIR) + "/tests/app_script/content/feedback-level.json"};
}

Played Play(const std::string& script, test_support::PlatformServerFixture& server) {
    const fs::path folder = server.Directory() / "game";
    Played p;
    // The data folder lies in the server's own directory, so a server takes one play: OnlyTrace
    // expects a single trace there.
    std::vector<std::string> args{
        "--signin", "none", "--data-dir", (folder / "data").string(), "--script", Script(script).string()};
    for (const auto& more : ContentOf(script)) args.push_back(more);
    p.run = Velmora(args, server, folder);
    EXPECT_EQ(p.run.status, 0) << script << Tail(p.run.errors);
    p.trace = OnlyTrace(folder / "data");
    return p;
}

// `more` follows the trace, for options such as --size. The output goes to a folder apart from the
// play's, so neither run overwrites the other's summary.
GameRun Replay(const fs::path& trace, test_support::PlatformServerFixture& server,
               std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--replay", trace.string()};
    args.insert(args.end(), more.begin(), more.end());
    GameRun run = Velmora(args, server, server.Directory() / "replay");
    EXPECT_EQ(run.status, 0) << Tail(run.errors);
    return run;
}

// A trace is a folder, so its size is the sum of the files directly in it.
long TraceBytes(const fs::path& trace) {
    long bytes = 0;
    for (const auto& entry : fs::directory_iterator(trace)) bytes += static_cast<long>(entry.file_size());
    return bytes;
}

TEST(Replay, EachDemoScriptReplaysToTheSameRowsAndSummary) {
    for (const std::string script : {"demo-good.json", "demo-bad.json", "demo-level.json"}) {
        SCOPED_TRACE(script);
        // Declared inside the loop, so each script gets two new servers and no rows from the
        // script before.
        test_support::PlatformServerFixture first, second;
        first.Start();
        second.Start();
        const Played played = Play(script, first);
        // A play that broke off could still be replayed faithfully, so it has to have completed
        // before the comparison says much.
        ASSERT_EQ(played.run.summary.value("result", ""), "completed");
        const GameRun replayed = Replay(played.trace, second);
        ASSERT_FALSE(replayed.summary.is_discarded());
        EXPECT_EQ(PlayOf(replayed.summary), PlayOf(played.run.summary));
        ExpectSameRows(first.DatabasePath(), second.DatabasePath());

        // For the note: trace size per minute of play and replay speed against the play's time.
        const auto trace = engine::TracePlayer::Load(played.trace);
        // Takes the last frame's number, not the count of records, since numbers may skip. At 60
        // frames a second, 3600 means 60 s, or one minute in the bytes-per-minute figure.
        const double playSeconds = static_cast<double>(trace.frames.back().frame) / 60.0;
        std::cout << "[ replay   ] " << script << ": " << trace.frames.back().frame << " frames ("
                  << playSeconds << " s of play), trace " << TraceBytes(played.trace)
                  << " bytes = " << static_cast<double>(TraceBytes(played.trace)) / (playSeconds / 60.0)
                  << " bytes per minute; headless replay " << replayed.seconds
                  << " s = " << playSeconds / replayed.seconds << "x real time\n";
    }
}

TEST(Replay, AnotherWindowSizeGivesTheSameDecisions) {
    test_support::PlatformServerFixture first, second;
    first.Start();
    second.Start();
    const Played played = Play("demo-good.json", first);
    const GameRun replayed = Replay(played.trace, second, {"--size", "960x540"});
    ASSERT_FALSE(replayed.summary.is_discarded());
    // Compares the levels alone, not the whole summary as the test above does.
    EXPECT_EQ(replayed.summary.at("levels"), played.run.summary.at("levels"));
    // Every row the same but the screen size the session reports.
    ExpectSameRows(first.DatabasePath(), second.DatabasePath(), {"resolution_width", "resolution_height"});
    Database db(second.DatabasePath());
    // The width is left out of the row comparison, so this is what proves that --size took effect
    // and the replay did not simply run at the recorded size.
    EXPECT_EQ(db.Column("SELECT resolution_width FROM session_metric"), std::vector<std::string>{"960"});
}

TEST(Replay, AKilledGamesTraceIsReadableToItsLastCompleteRecord) {
    test_support::PlatformServerFixture server;
    server.Start();
    const fs::path data = server.Directory() / "game" / "data";
    // Velmora() makes the folder for the other runs; this test does not go through it.
    fs::create_directories(data.parent_path());
    // Named strings, because argv holds bare pointers into them and a temporary would be gone
    // before the spawn.
    const std::string platform = server.BaseUrl(), scriptFile = Script("demo-level.json").string();
    const std::string dataDir = data.string();
    const auto content = ContentOf("demo-level.json");
    std::vector<const char*> argv{
        VELMORA_EXECUTABLE, "--signin",         "none",          "--headless", "--platform",
        platform.c_str(),   "--data-dir",       dataDir.c_str(), "--script",   scriptFile.c_str(),
        content[0].c_str(), content[1].c_str(), nullptr};
    const auto env = Environment(server);
    // env must stay alive and unchanged until the spawn, as envp points into its strings. Both
    // arrays end in a null pointer, which is how posix_spawn finds their end.
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applied in the child alone: descriptors 1 and 2, its stdout and stderr, go nowhere, while
    // the test's own stay as they are.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, VELMORA_EXECUTABLE, &actions, nullptr, const_cast<char* const*>(argv.data()),
                          envp.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);

    // Killed once the kitchen is being played (its first records are written).
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    std::size_t written = 0;
    int status = 0;
    bool ended = false;
    // Looks about once a millisecond until the largest trace file reaches 1500 bytes, the game
    // ends by itself or 60 seconds pass. At the deadline the game is killed all the same, and the
    // frame count further down decides whether enough was written.
    while (Clock::now() < deadline && written < 1500 && !ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // With WNOHANG the call returns 0 while the child runs, and its id once it has ended and
        // its status has been collected.
        ended = waitpid(pid, &status, WNOHANG) == pid;
        std::error_code ec;
        // The game makes this folder itself, so early rounds may find none.
        if (!fs::is_directory(data / "traces", ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(data / "traces", ec))
            if (entry.path().extension() == ".vtr")
                written = std::max(written, static_cast<std::size_t>(entry.file_size(ec)));
    }
    // A child that ended was already reaped in the loop, and its id may since belong to another
    // process, so it must not be signalled. The blocking wait ensures that the game has stopped
    // writing before its trace is read.
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // SIGKILL cannot be caught, so the game gets no chance to close its trace. A normal exit
    // would, and fails here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";

    const fs::path trace = OnlyTrace(data);
    const auto read = engine::TracePlayer::Load(trace);
    EXPECT_EQ(read.end, "") << "a killed game writes no end";
    EXPECT_EQ(read.problem, "") << "only whole records are ever on disk";
    // A trace with next to nothing in it would read without a problem too, so some frames have to
    // be there.
    ASSERT_GT(read.frames.size(), 10u);
    EXPECT_EQ(read.Header("signin"), "none");
}

}  // namespace
