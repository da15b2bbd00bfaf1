#include <gtest/gtest.h>

#include "accounts/InternalErrorException.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {
namespace {

TEST_F(AuthPanelTest, ALoginReplyReplacesTheStoredSessionWhateverItsStatus) {
    struct Case {
        std::string reply;
        Session expected;
    };
    Session accepted("player@example.test", "new-token", false);
    accepted.userId = 31;
    accepted.authType = "wp";
    Session refused;
    refused.userId = 0;
    refused.authType = "wp";
    for (
        const auto& c : std::vector<Case>{
            {R"({"status": "success", "userId": 31, "sessionToken": "new-token", "email": "player@example.test"})",
             accepted},
            {R"({"status": "wrong_password"})", refused},
        }) {
        SCOPED_TRACE(c.reply);
        Store(SignedIn("old-token"));
        server.Script("/user/login", c.reply);
        auto login = auth().WpLogin("player@example.test", "hunter2-secret");
        Finish(login);
        EXPECT_EQ(login.GetResult().sessionToken, c.expected.token);
        const Session stored = Auth::session();
        EXPECT_EQ(stored.email, c.expected.email);
        EXPECT_EQ(stored.token, c.expected.token);
        EXPECT_EQ(stored.userId, c.expected.userId);
        EXPECT_EQ(stored.authType, "wp");
        EXPECT_FALSE(stored.hasConsented);
        EXPECT_EQ(Auth::GetSessionToken(), "") << "hidden until consent";
        EXPECT_EQ(Auth::GetUserId(), -1);
    }
    EXPECT_EQ(server.Last().body, "email=player%40example.test&password=hunter2-secret");

    server.Script("/user/login", "<html>down</html>", 502);
    auto failed = auth().WpLogin("player@example.test", "hunter2-secret");
    Finish(failed);
    try {
        failed.GetResult();
        ADD_FAILURE() << "a failed request is an internal error";
    } catch (const Orv::InternalErrorException& e) {
        EXPECT_EQ(e.errorCode(), 145);
        EXPECT_EQ(std::string(e.what()), Text("InternalError") + "145.");
    }
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("hunter2-secret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("new-token"), std::string::npos) << line.text;
    }
}

TEST_F(AuthPanelTest, AnAnonymousLoginStoresItsTokenAsTheSessionWithoutLoggingIt) {
    server.Script("/user/anonLogin", R"({"status": "success", "sessionToken": "anon-77", "userId": 5})");
    WriteSettings({"anon"});
    auto login = Auth::Login();
    Finish(login);
    ASSERT_FALSE(login.IsFaulted());
    const Session s = Auth::session();
    EXPECT_EQ(s.email, std::string("anon-77") + Auth::ANONYMOUS_EMAIL_SUFFIX);
    EXPECT_EQ(s.token, "anon-77");
    EXPECT_EQ(s.userId, 5);
    EXPECT_EQ(s.authType, "anon");
    EXPECT_EQ(Auth::GetAnonToken(), "anon-77");
    EXPECT_EQ(RequestsTo("/gameVersion/sunset"), 0u) << "no sign-in screens for anonymous players";
    EXPECT_EQ(server.Last().method, "POST");
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("anon-77"), std::string::npos) << line.text;
}

TEST_F(AuthPanelTest, ContinuousValidationCountsDownAndStopsQuietlyWhenTheSessionIsRejected) {
    Store(SignedIn());
    int validated = 0;
    std::vector<int> countdown;
    auto continuous =
        Auth::ContinuousSessionValidation([&] { ++validated; }, [&](int left) { countdown.push_back(left); });
    StepUntil([&] { return validated == 1; });
    server.Script("/user/loggedIn", R"({"status": "not_logged_in"})");
    world.StepSeconds(10.5);
    Finish(continuous);
    EXPECT_FALSE(continuous.IsFaulted());
    EXPECT_EQ(validated, 1);
    EXPECT_EQ(countdown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(RequestsTo("/user/loggedIn"), 2u);
    EXPECT_TRUE(log.Contains("Failed to validate session: exiting game."));
    EXPECT_FALSE(Auth::isValidatingSession);
}

TEST_F(AuthPanelTest, AnUnconfirmedEmailCanBeSentAgainBeforeThePlayerEntersTheGame) {
    auto started = StartSignIn();
    Finish(started);
    Store(SignedIn("tok", false));
    server.Script("/user/email/hasConfirmed", R"({"confirmed": false, "hasTimeLeft": false})");
    int entered = 0;
    const int subscription = Auth::AddOnLoginSuccessful([&] { ++entered; });
    auto finish = auth().ShowValidateEmailAndOpenGame();
    StepUntil([&] { return Shown() == ScreenType::Message; });
    Settle();
    EXPECT_EQ(MessageText(), Text("ValidateEmail"));
    EXPECT_EQ(TextOf("AuthLoginPanel/Message/FirstButton/Label"), Text("ContinueButton"));

    Tap("AuthLoginPanel/Message/SecondButton");
    StepUntil([&] { return MessageText() != Text("ValidateEmail"); });
    Settle();
    EXPECT_EQ(RequestsTo("/user/email/sendConfirmEmail"), 1u);
    EXPECT_EQ(server.Last().body, "email=player%40example.test");
    EXPECT_EQ(MessageText(), Text("ValidationEmailSent") + "player@example.test\n" + Text("PleaseCheckSpam"));
    EXPECT_EQ(entered, 0);

    Tap("AuthLoginPanel/Message/FirstButton");
    Finish(finish);
    EXPECT_FALSE(finish.IsFaulted());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Shown(), ScreenType::Default);
    EXPECT_FALSE(auth().gameObject()->activeSelf());
    Auth::RemoveOnLoginSuccessful(subscription);
}

}  // namespace
}  // namespace accounts_test
