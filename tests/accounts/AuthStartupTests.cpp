/*
 * Drives the sign-in panel through start-up and back after a logout, including a remembered
 * session, a retired version, failed answers and a missing connection. A test scripts server
 * answers or sets stored keys, starts sign-in as a task, then steps frames until the task ends or
 * a message screen appears. Taps on message buttons move the flow on. Results are read from the
 * visible screen, the stored keys and the requests that were sent.
 */
#include <gtest/gtest.h>

#include "accounts/InternalErrorException.h"
#include "accounts/LoginView.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {
namespace {

TEST_F(AuthPanelTest, StartUpRestoresARememberedSessionOnlyWhenTheServerStillKnowsIt) {
    struct Case {
        bool rememberMe;
        std::string serverStatus;
        bool kept;
        std::size_t validations;
    };
    // A session survives only with remember-me on and a logged_in answer. With remember-me off the
    // server is not even asked, hence zero validations in the first case.
    for (const auto& c : std::vector<Case>{
             {false, "logged_in", false, 0},  // remember-me off: cleared even though valid
             {true, "logged_in", true, 1},
             {true, "not_logged_in", false, 1},
         }) {
        SCOPED_TRACE(c.serverStatus + (c.rememberMe ? " remembered" : " not remembered"));
        // The three cases share one test, so each round begins by clearing the scenes and
        // localization of the one before.
        engine::SceneManager::Reset();
        Orv::Localization::Reset();
        server.Script("/user/loggedIn", R"({"status": ")" + c.serverStatus + R"("})");
        // Requests add up across rounds: the third starts with the second's already counted, so
        // only the difference gives its single validation.
        const std::size_t before = RequestsTo("/user/loggedIn");
        // The session and the remember-me choice must both be stored before sign-in starts, since
        // start-up acts on them.
        Store(SignedIn());
        engine::KeyValueStore::Default().SetInt("Auth_Remember_me", c.rememberMe ? 1 : 0);

        auto started = StartSignIn();
        Finish(started);
        EXPECT_FALSE(started.IsFaulted());
        EXPECT_EQ(Shown(), ScreenType::Welcome);
        EXPECT_TRUE(auth().ready());
        EXPECT_EQ(engine::KeyValueStore::Default().HasKey("Auth_Session"), c.kept);
        EXPECT_EQ(RequestsTo("/user/loggedIn") - before, c.validations);
        auto& view = *auth().loginView.Get();
        EXPECT_EQ(view.restoredSession, c.kept);
        EXPECT_EQ(view.email.Get()->text(), c.kept ? "player@example.test" : "");
        // A rejected session does not change the preference: in the third case the session is gone
        // but the toggle stays on.
        EXPECT_EQ(view.rememberMeToggle.Get()->isOn(), c.rememberMe);
    }
    // The toggle now stores the player's choice.
    auth().loginView.Get()->rememberMeToggle.Get()->SetIsOn(false);
    // The last case stored 1, so reading 0 shows that switching the toggle wrote the new value.
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("Auth_Remember_me"), 0);
}

TEST_F(AuthPanelTest, ShowLoginOnAReadyPanelOpensNothingForASignedInPlayer) {
    auto first = StartSignIn();
    Finish(first);
    // Showing the Default screen closes the panel while leaving it initialised, the state both
    // ShowLogin calls start from.
    auto closing = switcher().ShowScreen(ScreenType::Default);
    Finish(closing);
    ASSERT_EQ(Shown(), ScreenType::Default);
    // Taken after start-up, so the equal counts below show that neither ShowLogin call sends a
    // request.
    const std::size_t requests = transport->requests.size();

    Store(SignedIn());
    auto signedIn = Auth::ShowLogin();
    EXPECT_TRUE(signedIn.IsCompleted()) << "returns at once";
    EXPECT_EQ(Shown(), ScreenType::Default);
    EXPECT_FALSE(auth().gameObject()->activeSelf());
    EXPECT_EQ(transport->requests.size(), requests);

    // Nobody signed in: the screens open, and the call returns when they close.
    Auth::session(std::nullopt);
    // The task stays pending while Welcome is shown and completes once the screen goes back to
    // Default.
    auto nobody = Auth::ShowLogin();
    Settle();
    EXPECT_EQ(Shown(), ScreenType::Welcome);
    EXPECT_FALSE(nobody.IsCompleted());
    auto closed = switcher().ShowScreen(ScreenType::Default);
    Settle();
    EXPECT_TRUE(nobody.IsCompleted());
    EXPECT_EQ(transport->requests.size(), requests);
}

TEST_F(AuthPanelTest, ARetiredVersionOffersTheDownloadThatAsksAndThenQuits) {
    server.Script("/gameVersion/sunset", R"({"status": "success", "retired": true, "blacklisted": false})");
    auto started = StartSignIn();
    // Steps only until the message appears, because the flow now waits on a tap.
    StepUntil([&] { return Shown() == ScreenType::Message; });
    Settle();
    EXPECT_EQ(MessageText(), Text("SunsetGame"));
    EXPECT_FALSE(Visible("AuthLoginPanel/Message/SecondButton"));
    EXPECT_EQ(TextOf("AuthLoginPanel/Message/LinkButton/Label"), Text("DownloadGame"));
    EXPECT_FALSE(auth().ready()) << "the sign-in screens never initialise";

    // The first tap merely replaces the message with a question. SecondButton, hidden until then,
    // is what opens the download address and requests the quit.
    Tap("AuthLoginPanel/Message/LinkButton");
    EXPECT_EQ(MessageText(), Text("OpenBrowserWindow"));
    EXPECT_EQ(engine::Application::OpenedURLCount(), 0) << "asks first";
    EXPECT_FALSE(engine::Application::QuitRequested());

    Tap("AuthLoginPanel/Message/SecondButton");
    EXPECT_EQ(engine::Application::LastOpenedURL(), server.BaseUrl() + "/download/7");
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(AuthPanelTest, FailedStartUpStepsShowTheirErrorCodeAndOnlyOfferToQuit) {
    // Pairs a server answer and HTTP status with the code shown to the player: a well-formed error
    // answer with status 200 gives 133, an unreadable body with status 500 gives 124.
    struct Case {
        std::string sunsetAnswer;
        int status;
        int code;
    };
    for (const auto& c : std::vector<Case>{
             {R"({"status": "error", "retired": false})", 200, 133},
             {"not json at all", 500, 124},
         }) {
        SCOPED_TRACE(c.code);
        engine::SceneManager::Reset();
        // Each round ends with a quit request. Without this reset the second round would find the
        // first one's and pass regardless.
        engine::Application::ResetFacts();
        server.Script("/gameVersion/sunset", c.sunsetAnswer, c.status);
        auto started = StartSignIn();
        StepUntil([&] { return Shown() == ScreenType::Message; });
        Settle();
        // The code is appended to the localized text and followed by a full stop, so the first
        // case ends in "133.".
        EXPECT_EQ(MessageText(), Text("InternalError") + std::to_string(c.code) + ".");
        EXPECT_FALSE(Visible("AuthLoginPanel/Message/SecondButton"));
        EXPECT_FALSE(Visible("AuthLoginPanel/Message/LinkButton"));
        Tap("AuthLoginPanel/Message/FirstButton");
        EXPECT_TRUE(engine::Application::QuitRequested());
    }
}

TEST_F(AuthPanelTest, WithoutInternetTheMessageRepeatsUntilAConnectionComes) {
    engine::Application::SetReachability(engine::InternetReachability::NotReachable);
    auto started = StartSignIn();
    EXPECT_EQ(MessageText(), Text("InternetRequired"));
    EXPECT_EQ(TextOf("AuthLoginPanel/Message/SecondButton/Label"), Text("RetryButton"));

    // Retrying while still unreachable returns to the message screen without sending the version
    // request.
    Tap("AuthLoginPanel/Message/SecondButton");
    EXPECT_EQ(Shown(), ScreenType::Message) << "still no connection: asked again";
    EXPECT_EQ(RequestsTo("/gameVersion/sunset"), 0u);

    engine::Application::SetReachability(engine::InternetReachability::ViaLocalArea);
    Tap("AuthLoginPanel/Message/SecondButton");
    Finish(started);
    EXPECT_EQ(Shown(), ScreenType::Welcome);
    // Exactly one request shows that the failed attempts left nothing queued to be sent later.
    EXPECT_EQ(RequestsTo("/gameVersion/sunset"), 1u);
    EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST_F(AuthPanelTest, LoggingOutOfTheGameReturnsToTheSignInSceneWithANotice) {
    engine::SceneManager::RegisterScene("SignIn", [](engine::Scene&) {});
    // SignIn comes first in the build list, which is why loginSceneID is expected to be 0 after
    // start-up.
    engine::SceneManager::SetBuildList({"SignIn", "StartMenuScene"});
    engine::SceneManager::LoadScene("SignIn");
    engine::KeyValueStore::Default().SetInt("Auth_Remember_me", 1);
    Store(SignedIn("game-token"));
    auto started = StartSignIn();
    Finish(started);
    EXPECT_EQ(Auth::loginSceneID, 0);
    engine::SceneManager::RegisterScene("StartMenuScene", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("StartMenuScene");
    // A Ref yields null once its object is destroyed, so it can later show that a new panel
    // replaced this one.
    const engine::Ref<Auth> before(&auth());

    Auth::LogoutFromGame();
    StepUntil([&] { return RequestsTo("/user/logout") == 1; });
    // The logout request still carries the old token, although the stored session is gone by the
    // time this is checked.
    EXPECT_NE(server.Last().body.find("sessionToken=game-token"), std::string::npos);
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey("Auth_Session"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SignIn");

    auto again = StartSignIn();
    EXPECT_FALSE(before.Get()) << "the old panel is gone";
    // The notice comes before Welcome and must be dismissed first. The flag behind it is cleared
    // by the end, so a later start does not repeat it.
    EXPECT_EQ(MessageText(), Text("LoggedOutOfGame"));
    Tap("AuthLoginPanel/Message/FirstButton");
    Finish(again);
    EXPECT_EQ(Shown(), ScreenType::Welcome);
    EXPECT_FALSE(Auth::wasJustLoggedOutOfGame);
}

}  // namespace
}  // namespace accounts_test
