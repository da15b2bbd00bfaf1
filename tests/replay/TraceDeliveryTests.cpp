// A trace reaches the platform through the buffered path and survives the faults the rows do: a
// traced headless play against a server that goes down mid-play, the game killed while it waits
// for the server, the server back, the game started again — and `velmora-platform trace`
// reassembles the killed run's complete trace under that run's research session.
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
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/PlatformServerFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Small chunks, so that a short scripted play spans several.
std::vector<std::string> Environment(const test_support::PlatformServerFixture& server) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VELMORA_API_KEY=", 16) != 0 &&
            std::strncmp(*e, "VELMORA_POINTS_API_KEY=", 23) != 0 &&
            std::strncmp(*e, "VELMORA_TRACE_CHUNK_BYTES=", 26) != 0)
            env.emplace_back(*e);
    env.push_back("VELMORA_API_KEY=" + server.ApiKey());
    env.push_back("VELMORA_POINTS_API_KEY=" + server.PointsApiKey());
    env.push_back("VELMORA_TRACE_CHUNK_BYTES=1024");
    return env;
}

std::vector<std::string> GameArgs(const test_support::PlatformServerFixture& server, const fs::path& data,
                                  const std::string& script) {
    const fs::path source(VELMORA_SOURCE_DIR);
    std::vector<std::string> args{VELMORA_EXECUTABLE, "--headless",
                                  "--signin",         "none",
                                  "--platform",       server.BaseUrl(),
                                  "--data-dir",       data.string(),
                                  "--script",         (source / "resources/scripts" / script).string()};
    if (script == "demo-level.json") {
        args.push_back("--content");
        args.push_back((source / "tests/app_script/content/feedback-level.json").string());
    }
    return args;
}

std::vector<fs::path> Traces(const fs::path& data) {
    std::vector<fs::path> traces;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data / "traces", ec)) traces.push_back(entry.path());
    std::sort(traces.begin(), traces.end());
    return traces;
}

int Chunks(const fs::path& trace) {
    int count = 0;
    char name[32];
    while (std::snprintf(name, sizeof name, "%06d.vtr", count), fs::exists(trace / name)) ++count;
    return count;
}

int Confirmed(const fs::path& trace) {
    const auto progress = nlohmann::json::parse(ReadFile(trace / "delivery.json"), nullptr, false);
    return progress.is_object() ? progress.value("confirmed", 0) : 0;
}

std::string Concatenated(const fs::path& trace) {
    std::string text;
    char name[32];
    for (int i = 0; i < Chunks(trace); ++i) {
        std::snprintf(name, sizeof name, "%06d.vtr", i);
        text += ReadFile(trace / name);
    }
    return text;
}

std::vector<std::string> Column(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

TEST(TraceDelivery, AKilledRunsTraceIsReassembledCompleteAfterTheServerWasDown) {
    test_support::PlatformServerFixture server;
    server.Start();
    const fs::path game = server.Directory() / "game";
    const fs::path data = game / "data";
    fs::create_directories(game);
    const auto env = Environment(server);

    // The first run: the server goes down once the trace has a few chunks, the game is killed
    // while it plays on or waits for the server.
    const auto args = GameArgs(server, data, "demo-level.json");
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (game / "first-stdout.txt").c_str(), O_WRONLY | O_CREAT,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (game / "first-stderr.txt").c_str(), O_WRONLY | O_CREAT,
                                     0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, VELMORA_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    const auto deadline = Clock::now() + std::chrono::seconds(60);
    std::optional<Clock::time_point> serverDown;
    int downAt = 0;
    int status = 0;
    bool ended = false;
    while (Clock::now() < deadline && !ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ended = waitpid(pid, &status, WNOHANG) == pid;
        const auto traces = Traces(data);
        const int chunks = traces.empty() ? 0 : Chunks(traces.front());
        // Down once the server has stored part of the trace (and so knows the run's session for it).
        if (!serverDown && !traces.empty() && Confirmed(traces.front()) >= 1) {
            server.Kill();
            serverDown = Clock::now();
            downAt = chunks;
        }
        if (serverDown && (chunks >= downAt + 3 || Clock::now() - *serverDown > std::chrono::seconds(3)))
            break;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(serverDown) << "no chunk was confirmed";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed\n"
                                     << ReadFile(game / "first-stderr.txt");
    const auto traces = Traces(data);
    ASSERT_EQ(traces.size(), 1u);
    const fs::path first = traces.front();
    const std::string recorded = Concatenated(first);
    std::cout << "[ delivery ] the killed run left " << Chunks(first) << " chunks, " << recorded.size()
              << " bytes\n";

    // The second run, with the server back, delivers what the first one left and plays its own.
    server.Restart();
    auto second = GameArgs(server, data, "demo-good.json");
    const auto exit =
        test_support::RunChild(second, env, game / "second-stdout.txt", game / "second-stderr.txt", 180);
    ASSERT_EQ(exit.status, 0) << ReadFile(game / "second-stderr.txt");

    const std::string name = first.filename().string();
    const auto sessions = Column(server.DatabasePath(),
                                 "SELECT DISTINCT session_id FROM trace_chunks WHERE trace = '" + name + "'");
    ASSERT_EQ(sessions.size(), 1u) << "one research session holds the trace";
    // The run's own session: the first one the server opened, where the first run's rows are.
    EXPECT_EQ(sessions, Column(server.DatabasePath(), "SELECT MIN(id) FROM sessions"));
    EXPECT_EQ(Column(server.DatabasePath(), "SELECT COUNT(*) FROM trace_chunks WHERE trace = '" + name + "'"),
              std::vector<std::string>{std::to_string(Chunks(first))});

    const fs::path out = game / "reassembled.vtr";
    const auto assembled = server.RunCommand(
        {"trace", "--db", server.DatabasePath().string(), "--session", sessions[0], "--out", out.string()});
    ASSERT_EQ(assembled.exitCode, 0) << assembled.err;
    EXPECT_EQ(ReadFile(out), recorded);

    // The second run's last chunk goes at the next start: its trace is refused as incomplete.
    const auto later = Column(server.DatabasePath(),
                              "SELECT DISTINCT session_id FROM trace_chunks WHERE trace <> '" + name + "'");
    ASSERT_EQ(later.size(), 1u);
    const auto refused = server.RunCommand({"trace", "--db", server.DatabasePath().string(), "--session",
                                            later[0], "--out", (game / "no.vtr").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the last one has not arrived yet"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(game / "no.vtr"));
}

}  // namespace
