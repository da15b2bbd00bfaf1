// Consent from the player's taps to the study's evidence: the real velmora executable, headless,
// against the real velmora-platform. A researcher adds the player with "velmora-platform user add";
// the player signs in, agrees to the three consent forms box by box and plays a recipe by script.
// The database then holds one consent record per form with the digest of what was shown, and the
// research rows name the player only once the consent is recorded. Signing in again asks nothing;
// once the study edits a form (and restarts the server) the player is asked for that form again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kEmail = "consent.player@example.org";
constexpr const char* kPassword = "Basil-Lemon-2718-secret";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Database {
public:
    explicit Database(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file;
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    // Every row of `sql`, each column as text (NULL as "NULL").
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
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// The panel's paths as the packaged layout names them.
std::string Card(const std::string& screen, const std::string& rest) {
    return "AuthLoginPanel/" + screen + "/Card/Face/" + rest;
}
std::string Box(const std::string& name) {
    return Card("ConsentSteps", "Checkmarks/Checkmark " + name);
}

class ConsentEndToEnd : public ::testing::Test {
protected:
    ConsentEndToEnd() : consentDir(MakeConsentDir()), server(Options(consentDir)) {
        server.Start();
        const auto made = server.RunCommand(
            {"user", "add", "--db", server.DatabasePath().string(), "--email", kEmail, "--password-stdin"},
            std::string(kPassword) + "\n");
        if (made.exitCode != 0) throw std::runtime_error("user add failed: " + made.err);
        game = server.Directory() / "game";
        fs::create_directories(game / "data");
    }

    // The player's earlier sign-in with "remember me", as the game keeps it in its data folder:
    // the executable has no way to type, so the e-mail and password are exchanged for a session
    // here, and the player's taps start from the welcome screen, where the log-in button goes on
    // with the remembered session.
    void RememberSignIn() {
        test_support::HttpTestClient client(server.ApiRoot());
        const auto reply = client.PostForm("/user/login", {{"email", kEmail}, {"password", kPassword}},
                                           {{"api-key", server.ApiKey()}});
        const Json answer = reply.Json();
        ASSERT_EQ(answer.value("status", ""), "success") << reply.body;
        userId = answer.at("userId").get<int>();
        const Json session{{"email", kEmail},
                           {"token", answer.at("sessionToken")},
                           {"hasConsented", false},
                           {"userId", userId},
                           {"authType", "wp"}};
        std::ofstream(game / "data" / "settings.json")
            << Json{{"Auth_Session", session.dump()}, {"Auth_Remember_me", 1}}.dump();
    }
    ~ConsentEndToEnd() override { fs::remove_all(consentDir); }

    // The study's consent folder: the packaged default forms, in a folder this test may edit.
    static fs::path MakeConsentDir() {
        fs::path dir = fs::temp_directory_path() / ("velmora-consent-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(fs::path(VELMORA_SOURCE_DIR) / "platform_server" / "consent", dir);
        return dir;
    }
    static test_support::PlatformServerFixture::Options Options(const fs::path& consent) {
        test_support::PlatformServerFixture::Options options;
        options.extraConfig = Json{{"consent_dir", consent.string()}}.dump();
        return options;
    }

    struct Run {
        int status = -1;
        std::string errors;
    };
    // One run of the game: headless, signing in as `signin` says, pressing `presses` in
    // order, then playing `script`.
    Run Play(const std::vector<std::string>& presses, const std::string& script, const std::string& name,
             const std::string& signin = "wp") {
        std::vector<std::string> argv{
            VELMORA_EXECUTABLE, "--headless",     "--signin",   signin,
            "--platform",       server.BaseUrl(), "--data-dir", (game / "data").string(),
            "--script",         script,           "--summary",  (game / (name + "-summary.json")).string()};
        for (const auto& press : presses) {
            argv.push_back("--press");
            argv.push_back(press);
        }
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "VELMORA_API_KEY=", 16) != 0 &&
                std::strncmp(*e, "VELMORA_POINTS_API_KEY=", 23) != 0)
                env.emplace_back(*e);
        env.push_back("VELMORA_API_KEY=" + server.ApiKey());
        env.push_back("VELMORA_POINTS_API_KEY=" + server.PointsApiKey());
        const fs::path out = game / (name + "-stdout.txt"), err = game / (name + "-stderr.txt");
        const auto exit = test_support::RunChild(argv, env, out, err, 180);
        Run run;
        run.status = exit.status;
        run.errors = exit.startError + ReadFile(out) + ReadFile(err);
        return run;
    }

    fs::path consentDir;
    test_support::PlatformServerFixture server;
    fs::path game;
    int userId = -1;
};

// What `velmora-platform forms` says players see in `language`: each form type's digest.
std::map<std::string, std::string> ShownDigests(const test_support::PlatformServerFixture& server,
                                                const fs::path& consent, const std::string& language) {
    const auto listed = server.RunCommand({"forms", "--consent", consent.string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::map<std::string, std::string> digests;
    std::istringstream lines(listed.out);
    bool inLanguage = false;
    std::string type;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("== language ", 0) == 0) inLanguage = line == "== language " + language + " ==";
        if (!inLanguage) continue;
        if (line.rfind("[", 0) == 0) type = line.substr(1, line.find(']') - 1);
        if (line.rfind("digest ", 0) == 0) digests[type] = line.substr(7);
    }
    return digests;
}

std::string Describe(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (const auto& cell : row) out += cell + " | ";
        out += "\n";
    }
    return out;
}

TEST_F(ConsentEndToEnd, ThePlayersConsentIsRecordedAsShownAndOnlyThenDoTheirRowsNameThem) {
    const std::string recipe = std::string(VELMORA_SOURCE_DIR) + "/resources/scripts/demo-good.json";
    const std::vector<std::string> signIn{Card("Welcome", "LoginButton"), Card("Login", "LoginButton")};
    auto then = [](std::vector<std::string> presses, const std::vector<std::string>& more) {
        presses.insert(presses.end(), more.begin(), more.end());
        return presses;
    };
    const std::string next = Card("ConsentIntro", "NextButton"),
                      agree = Card("ConsentSteps", "ConsentButton"), play = Card("ThankYou", "PlayButton");
    RememberSignIn();

    // A run of the study that enters the game without the sign-in panel: the remembered account
    // has not agreed yet, so its rows are saved without it.
    const Run before = Play({}, recipe, "before", "none");
    ASSERT_EQ(before.status, 0) << before.errors;

    // Sign in and agree form by form: the required boxes of account, game and terms of use.
    const Run agreed = Play(then(signIn, {next, Box("account_data"), agree, Box("game_research"),
                                          Box("game_age"), agree, Box("tos_accept"), agree, play}),
                            recipe, "agreed");
    ASSERT_EQ(agreed.status, 0) << agreed.errors;

    // Signing in again goes straight to the game: a consent screen would stop the run, as nobody
    // is there to press it.
    const Run again = Play(signIn, recipe, "again");
    ASSERT_EQ(again.status, 0) << again.errors;

    // The study edits its terms of use: the player is asked for those again, and only those.
    const fs::path tos = consentDir / "tos.en.json";
    Json edited = Json::parse(ReadFile(tos));
    edited["content"] = edited["content"].get<std::string>() + "\n\nThe study ends on 31 December 2027.";
    std::ofstream(tos, std::ios::trunc) << edited.dump(2);
    const auto oldDigests = ShownDigests(server, consentDir, "en");
    server.Restart();
    const Run edit = Play(then(signIn, {next, Box("tos_accept"), agree, play}), recipe, "edited");
    ASSERT_EQ(edit.status, 0) << edit.errors;
    server.Stop();

    Database db(server.DatabasePath());
    const auto records = db.Rows(
        "SELECT user_id, worker_id, form_type, language, form_digest, boxes, required_checked, received_at"
        " FROM consent_records ORDER BY id");
    ASSERT_EQ(records.size(), 4u) << Describe(records);
    std::map<std::string, std::string> digestOf, boxesOf;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = records[i];
        EXPECT_EQ(r[0], std::to_string(userId));
        EXPECT_EQ(r[1], "NULL");
        EXPECT_EQ(r[3], "en");
        EXPECT_EQ(r[6], "1") << r[2] << ": every required box was ticked";
        EXPECT_FALSE(r[7].empty());
        digestOf[r[2]] = r[4];
        boxesOf[r[2]] = r[5];
    }
    // What was shown before the edit: the forms as the server lists them at that time (the edit
    // changes only the terms of use).
    std::map<std::string, std::string> shownBefore = ShownDigests(server, consentDir, "en");
    shownBefore["tos"] = digestOf["tos"];
    EXPECT_EQ(digestOf, shownBefore);
    EXPECT_NE(oldDigests.at("tos"), digestOf.at("tos")) << "the digest names the edited text";
    EXPECT_EQ(records[3][2], "tos");
    EXPECT_EQ(records[3][4], ShownDigests(server, consentDir, "en").at("tos"));
    EXPECT_NE(records[3][4], digestOf.at("tos"));
    EXPECT_EQ(Json::parse(boxesOf["account"]),
              Json::parse(R"([{"name":"account_data","checked":true,"required":true},)"
                          R"({"name":"account_contact","checked":false,"required":false}])"))
        << "the optional box left unticked is recorded too";

    // One research session per run, in order (its token stays the same for the whole run: every
    // row of a run has the one session_id). The platform names the player on the session when it
    // is opened, and the game opens it as a run starts: a session names the player only when the
    // run began with the consent already given. Each row names who the save said the player was:
    // none before the consent, the account from the consent on, also within the run in which the
    // player agreed. A study joins one player's rows across the consent by session_id.
    const auto sessions = db.Rows(
        "SELECT s.id, s.user_id, COUNT(u.id) FROM sessions s"
        " LEFT JOIN user_action u ON u.session_id = s.id GROUP BY s.id ORDER BY s.id");
    ASSERT_EQ(sessions.size(), 4u) << Describe(sessions);
    const std::vector<std::string> users{"NULL", "NULL", std::to_string(userId), std::to_string(userId)};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sessions[i][1], users[i]) << "run " << i + 1;
        EXPECT_GT(std::stoi(sessions[i][2]), 20) << "run " << i + 1 << " played its recipe";
    }
    const auto rowUsers = db.Rows(
        "SELECT session_id, coalesce(user_id, 'NULL'), COUNT(*) FROM user_action GROUP BY session_id, user_id"
        " ORDER BY session_id, user_id");
    // Run 2 saved a row before its player agreed, and the rest after.
    const std::vector<std::vector<std::string>> expected{{"1", "NULL"},
                                                         {"2", "NULL"},
                                                         {"2", std::to_string(userId)},
                                                         {"3", std::to_string(userId)},
                                                         {"4", std::to_string(userId)}};
    ASSERT_EQ(rowUsers.size(), expected.size()) << Describe(rowUsers);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rowUsers[i][0], sessions[std::stoul(expected[i][0]) - 1][0]) << Describe(rowUsers);
        EXPECT_EQ(rowUsers[i][1], expected[i][1]) << Describe(rowUsers);
    }
    EXPECT_GT(std::stoi(rowUsers[2][2]), 20) << "the recipe played after the consent names the player";
}

}  // namespace
