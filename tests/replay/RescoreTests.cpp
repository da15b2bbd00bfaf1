// Re-scoring: a traced play of the level script is delivered to the platform, and
// `velmora-platform rescore` replays it under content that gives recipe 702 a time limit of one
// second. Exactly one decision changes (702's finishedWithinTimeLimit, from right to wrong),
// next to the results row that now counts it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/PlatformServerFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    if (!cells.empty() && !cells.back().empty() && cells.back().back() == '\r') cells.back().pop_back();
    return cells;
}

TEST(Rescore, AContentChangeFlipsExactlyTheDecisionItGoverns) {
    test_support::PlatformServerFixture server;
    server.Start();
    const fs::path game = server.Directory() / "game";
    fs::create_directories(game);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VELMORA_API_KEY=", 16) != 0 &&
            std::strncmp(*e, "VELMORA_POINTS_API_KEY=", 23) != 0)
            env.emplace_back(*e);
    env.push_back("VELMORA_API_KEY=" + server.ApiKey());
    env.push_back("VELMORA_POINTS_API_KEY=" + server.PointsApiKey());
    const fs::path source(VELMORA_SOURCE_DIR);
    const fs::path content = source / "tests/app_script/content/feedback-level.json";
    // The level script, then any run on the same data folder: it delivers the first run's last chunk.
    for (const std::string script : {"demo-level.json", "demo-good.json"}) {
        std::vector<std::string> args{VELMORA_EXECUTABLE, "--headless",
                                      "--signin",         "none",
                                      "--platform",       server.BaseUrl(),
                                      "--data-dir",       (game / "data").string(),
                                      "--script",         (source / "resources/scripts" / script).string()};
        if (script == "demo-level.json") {
            args.push_back("--content");
            args.push_back(content.string());
        }
        const auto run =
            test_support::RunChild(args, env, game / (script + ".out"), game / (script + ".err"), 180);
        ASSERT_EQ(run.status, 0) << script << ReadFile(game / (script + ".err"));
    }

    auto timed = nlohmann::json::parse(ReadFile(content));
    auto& recipe = timed["modules"][0]["levelsInModule"][0]["RecipesInLevel"][1];
    ASSERT_EQ(recipe["id"], 702);
    recipe["timerTime"] = 1;
    const fs::path other = game / "timed.json";
    std::ofstream(other) << timed.dump(2);

    const fs::path csv = game / "rescore.csv";
    const auto rescored = server.RunCommand({"rescore", "--db", server.DatabasePath().string(), "--content",
                                             other.string(), "--out", csv.string()});
    ASSERT_EQ(rescored.exitCode, 0) << rescored.err;
    // The second run's trace waits for its last chunk (it goes at the next start): left out, saying so.
    EXPECT_NE(rescored.out.find("re-scored 1 of 2 traces"), std::string::npos)
        << rescored.out << rescored.err;
    EXPECT_NE(rescored.err.find("left out: session 2"), std::string::npos) << rescored.err;

    std::stringstream lines(ReadFile(csv));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "session_id,trace,level,recipe,check,recorded,replayed,differs\r");
    int checks = 0;
    std::vector<std::vector<std::string>> differing;
    while (std::getline(lines, line)) {
        const auto cells = Split(line);
        ASSERT_EQ(cells.size(), 8u) << line;
        EXPECT_EQ(cells[0], "1") << "the level run's own research session";
        if (cells[3] != "stars") ++checks;
        if (cells[7] == "1") differing.push_back(cells);
    }
    EXPECT_EQ(checks, 28) << "two recipes of fourteen checks";
    ASSERT_EQ(differing.size(), 2u);
    EXPECT_EQ(differing[0], (std::vector<std::string>{"1", differing[0][1], "1", "702",
                                                      "finishedWithinTimeLimit", "right", "wrong", "1"}));
    EXPECT_EQ(differing[1], (std::vector<std::string>{"1", differing[0][1], "1", "stars",
                                                      "finishedWithinTimeLimitStars", "0/0", "0/1", "1"}));
}

}  // namespace
