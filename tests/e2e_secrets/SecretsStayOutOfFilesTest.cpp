// The good demo played headless by the real velmora executable against the real platform server,
// with keys planted for this run only. Afterwards no log, summary, data file or database file
// either program wrote may hold any of the run's secrets: the planted keys, the tokens the two
// exchanged (collected by a relay between them) and, once sign-in is played by script, the planted
// passwords. A hit names the file and the kind of secret, never the secret.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_secrets/RecordingRelay.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PlatformServerFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Secret {
    std::string kind;  // what a failure names: "api key", "research session token", ...
    std::string value;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A value no file could hold by chance: a fixed prefix and 24 random hex digits.
std::string PlantedKey(const std::string& prefix) {
    std::random_device random;
    std::string key = prefix;
    for (int i = 0; i < 24; ++i) key += "0123456789abcdef"[random() % 16];
    return key;
}

// velmora with `args` and `environment` added; its output into `folder`; killed after `seconds`.
int RunVelmora(const std::vector<std::string>& args, const std::vector<std::string>& environment,
               const fs::path& folder, int seconds = 120) {
    // The packaged settings ask for a sign-in; these runs play as a study run by pid alone does.
    std::vector<std::string> argv{VELMORA_EXECUTABLE, "--signin", "none"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VELMORA_", 8) != 0) env.emplace_back(*e);
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VELMORA_RESOURCES=", 18) == 0) env.emplace_back(*e);
    env.insert(env.end(), environment.begin(), environment.end());
    return test_support::RunChild(argv, env, folder / "velmora-stdout.txt", folder / "velmora-stderr.txt",
                                  seconds)
        .status;
}

// Files whose job is to hold a secret, by name relative to the searched folder. The server's
// configuration file is where an operator puts the keys.
bool HoldsSecretsByDesign(const fs::path& relative) {
    return relative == "config.json";
}

TEST(Secrets, NoKeyTokenOrPasswordOfARunReachesAnyFileItWrote) {
    test_support::PlatformServerFixture::Options options;
    options.apiKey = PlantedKey("PlantedApiKey");
    options.pointsApiKey = PlantedKey("PlantedPointsKey");
    options.logRequests = true;  // the request log is where a key or token would most easily slip in
    test_support::PlatformServerFixture server(options);
    server.Start();
    e2e_secrets::RecordingRelay relay("127.0.0.1", server.Port());

    const fs::path folder = server.Directory() / "game";
    const fs::path data = folder / "data";
    const fs::path summary = folder / "summary.json";
    fs::create_directories(folder);
    const int status = RunVelmora(
        {"--headless", "--platform", relay.BaseUrl(), "--data-dir", data.string(), "--script",
         std::string(VELMORA_SOURCE_DIR) + "/resources/scripts/demo-good.json", "--summary",
         summary.string()},
        {"VELMORA_API_KEY=" + options.apiKey, "VELMORA_POINTS_API_KEY=" + options.pointsApiKey}, folder);
    server.Stop();  // its log and database are complete
    ASSERT_EQ(status, 0) << ReadFile(folder / "velmora-stderr.txt");

    std::vector<Secret> secrets{{"api key", options.apiKey}, {"points api key", options.pointsApiKey}};
    for (const std::string& token : relay.Tokens())
        secrets.push_back({"token exchanged with the server", token});
    // Sign-in by script will plant passwords here: {"password", <the planted password>}.

    // The run really used what was planted: otherwise finding nothing would prove nothing.
    EXPECT_GT(relay.Exchanges(), 10);
    EXPECT_EQ(relay.ApiKeysSent(), (std::set<std::string>{options.apiKey}))
        << "the game sent a key other than the planted one";
    EXPECT_GE(relay.Tokens().size(), 1u) << "the server issued no session token";

    std::vector<fs::path> searched;
    for (const auto& entry : fs::recursive_directory_iterator(server.Directory())) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), server.Directory());
        if (HoldsSecretsByDesign(relative)) continue;
        searched.push_back(relative);
        const std::string text = ReadFile(entry.path());
        for (const Secret& secret : secrets)
            EXPECT_EQ(text.find(secret.value), std::string::npos) << relative << " holds the " << secret.kind;
    }

    // Every kind of file the run writes was searched.
    const auto searchedOne = [&](const auto& matches) {
        return std::any_of(searched.begin(), searched.end(), matches);
    };
    EXPECT_TRUE(searchedOne([](const fs::path& p) { return p == "stderr.txt"; })) << "the server log";
    EXPECT_TRUE(searchedOne([](const fs::path& p) { return p == "platform.db"; })) << "the database";
    EXPECT_TRUE(searchedOne([](const fs::path& p) { return p == "game/velmora-stderr.txt"; }))
        << "the game log";
    EXPECT_TRUE(searchedOne([](const fs::path& p) { return p == "game/summary.json"; })) << "the summary";
    EXPECT_TRUE(searchedOne([](const fs::path& p) {
        return *p.begin() == "game" && p.string().find("/data/") != std::string::npos;
    })) << "the game's data folder";
    EXPECT_GT(fs::file_size(server.Directory() / "stderr.txt"), 0u) << "the server logged its requests";
}

}  // namespace
