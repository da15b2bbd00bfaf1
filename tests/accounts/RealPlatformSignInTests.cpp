// The game's sign-in service against the real velmora-platform, on an account a researcher made
// with "velmora-platform user add".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/LoginView.h"
#include "accounts/SessionValidationException.h"
#include "engine/ui/InputField.h"
#include "tests/accounts/AuthPanelFixture.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

namespace accounts_test {
namespace {

using test_support::PlatformServerFixture;

constexpr const char* kEmail = "researcher.test@example.org";
constexpr const char* kPassword = "Plum-Tomato-4417-secret";

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RealPlatformTest : public AuthPanelTest {
public:
    explicit RealPlatformTest(std::vector<std::int64_t> retired = {})
        : platform(Options(std::move(retired))) {
        platform.Start();
        Orv::ServiceConfiguration::Configure(platform.BaseUrl(),
                                             [](const std::string& name) -> std::optional<std::string> {
                                                 if (name == "VELMORA_API_KEY")
                                                     return std::string("TestGeneralKey01");
                                                 return std::nullopt;
                                             });
        const auto made = platform.RunCommand(
            {"user", "add", "--db", platform.DatabasePath().string(), "--email", kEmail, "--password-stdin"},
            std::string(kPassword) + "\n");
        if (made.exitCode != 0) throw std::runtime_error("user add failed: " + made.err);
        commandOutput += made.out + made.err;
    }

    static PlatformServerFixture::Options Options(std::vector<std::int64_t> retired) {
        PlatformServerFixture::Options options;
        options.retiredVersions = std::move(retired);
        options.logRequests = true;
        return options;
    }

    Orv::Authentication::LoginResponse SignIn(const std::string& password) {
        auto login = auth().WpLogin(kEmail, password);
        Finish(login);
        return login.GetResult();
    }
    // The game quits; at the next start the panel is made again from the stored settings.
    void Restart() {
        engine::SceneManager::Reset();
        Orv::Localization::Reset();
    }

    PlatformServerFixture platform;
    std::string commandOutput;
};

class RetiredPlatformTest : public RealPlatformTest {
public:
    RetiredPlatformTest() : RealPlatformTest({42}) {}
};

TEST_F(RealPlatformTest, ASignedInPlayerLandsSignedInAgainOnlyWhenRemembered) {
    struct Case {
        bool rememberMe;
        bool landsSignedIn;
    };
    for (const auto& c : std::vector<Case>{{true, true}, {false, false}}) {
        SCOPED_TRACE(c.rememberMe ? "remembered" : "not remembered");
        Restart();
        auto started = StartSignIn();
        Finish(started);
        ASSERT_FALSE(started.IsFaulted());
        engine::KeyValueStore::Default().SetInt("Auth_Remember_me", c.rememberMe ? 1 : 0);
        const auto reply = SignIn(kPassword);
        EXPECT_EQ(reply.status, "success");
        EXPECT_EQ(reply.email, kEmail);
        EXPECT_GT(reply.userId, 0);
        EXPECT_EQ(Auth::session().token, reply.sessionToken);
        auto check = Auth::TestSession();
        Finish(check);
        EXPECT_EQ(check.GetResult().status, "logged_in");

        Restart();
        auto again = StartSignIn();
        Finish(again);
        EXPECT_FALSE(again.IsFaulted());
        EXPECT_EQ(Shown(), ScreenType::Welcome);
        EXPECT_EQ(engine::KeyValueStore::Default().HasKey("Auth_Session"), c.landsSignedIn);
        auto& view = *auth().loginView.Get();
        EXPECT_EQ(view.restoredSession, c.landsSignedIn);
        EXPECT_EQ(view.email.Get()->text(), c.landsSignedIn ? kEmail : "");
        EXPECT_EQ(Auth::IsLoggedIn(), c.landsSignedIn);
    }
}

TEST_F(RealPlatformTest, ALoggedOutSessionFailsTheNextValidation) {
    auto started = StartSignIn();
    Finish(started);
    ASSERT_EQ(SignIn(kPassword).status, "success");
    const Session signedIn = Auth::session();
    auto valid = Auth::SessionValidation();
    Finish(valid);
    EXPECT_FALSE(valid.IsFaulted());

    auth().Logout();
    EXPECT_FALSE(Auth::IsLoggedIn());
    // The logout is not awaited by the game; its answer arrives in a later frame.
    StepUntil([&] { return transport->requests.size() > 0 && transport->InFlight() == 0; });
    Store(signedIn);  // as if another copy of the game still held the old session
    auto rejected = Auth::SessionValidation();
    Finish(rejected);
    EXPECT_THROW(rejected.GetResult(), Orv::Authentication::SessionValidationException);
    EXPECT_FALSE(Auth::isValidatingSession);
}

TEST_F(RetiredPlatformTest, ARetiredVersionShowsSunsetGame) {
    auto started = StartSignIn();
    StepUntil([&] { return Shown() == ScreenType::Message; });
    Settle();
    EXPECT_EQ(MessageText(), Text("SunsetGame"));
    EXPECT_EQ(TextOf("AuthLoginPanel/Message/LinkButton/Label"), Text("DownloadGame"));
    EXPECT_FALSE(auth().ready());
}

TEST_F(RealPlatformTest, SixWrongPasswordsAreThrottledAndThePasswordIsKeptNowhere) {
    auto started = StartSignIn();
    Finish(started);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn("wrong-" + std::to_string(i)).status, "wrong_password");
    const auto sixth = SignIn(kPassword);
    EXPECT_EQ(sixth.status, "too_many_attempts") << "refused even with the right password";
    EXPECT_FALSE(Auth::IsLoggedIn());
    EXPECT_FALSE(Text("server_status_" + sixth.status).empty()) << "the login view has a text for it";

    // Everything the password could have reached: the server's log, every byte of the database,
    // the mails, the game's log and what the commands print.
    test_support::HttpTestClient client(platform.ApiRoot());
    client.PostForm("/user/email/sendConfirmEmail", {{"email", kEmail}}, {{"api-key", platform.ApiKey()}});
    const std::string db = platform.DatabasePath().string();
    for (const auto& args : std::vector<std::vector<std::string>>{{"user", "list", "--db", db},
                                                                  {"tables", "--db", db},
                                                                  {"export", "--db", db, "--table", "users"},
                                                                  {"mail", "--db", db}}) {
        const auto run = platform.RunCommand(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        commandOutput += run.out + run.err;
    }
    EXPECT_THAT(commandOutput, testing::HasSubstr(kEmail));
    platform.Stop();

    std::vector<std::pair<std::string, std::string>> places{{"server log", platform.Log()},
                                                            {"commands", commandOutput}};
    std::size_t mails = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform.Directory())) {
        if (!entry.is_regular_file()) continue;
        places.emplace_back(entry.path().string(), ReadAll(entry.path()));
        mails += entry.path().extension() == ".eml" ? 1 : 0;
    }
    EXPECT_EQ(mails, 1u);
    std::string gameLog;
    for (const auto& line : log.lines()) gameLog += line.text + "\n";
    places.emplace_back("game log", gameLog);
    EXPECT_THAT(platform.Log(), testing::HasSubstr("failed login from 127.0.0.1"));
    for (const auto& [place, text] : places) {
        EXPECT_EQ(text.find(kPassword), std::string::npos) << place;
        EXPECT_EQ(text.find("wrong-3"), std::string::npos) << place;
    }
}

}  // namespace
}  // namespace accounts_test
