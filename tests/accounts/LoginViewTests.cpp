// The welcome and login screens driven as a player drives them: taps, typing, Return and Escape.
#include <gtest/gtest.h>

#include "accounts/LoginView.h"
#include "core/TaskExtensions.h"
#include "engine/ui/InputField.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {
namespace {

// Each test gets a fresh fixture and drives the screens through simulated input, then checks the
// shown screen, the texts and the requests that reached the scripted server.
class LoginScreenTest : public AuthPanelTest {
public:
    // Opens the panel and taps "Log in" on the welcome screen.
    void OpenLogin() {
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in a test may follow from one here.
        started = StartSignIn();
        Finish(started);
        ASSERT_EQ(Shown(), ScreenType::Welcome);
        Tap("AuthLoginPanel/Welcome/LoginButton");
        ASSERT_EQ(Shown(), ScreenType::Login);
    }
    // Taps the field, selects what it holds and types over it.
    void Type(std::string_view field, std::string_view text) {
        Tap(field);
        // Control is held across the A press so that it selects everything, and the frame stepped
        // afterwards lets the field handle the selection before new text arrives.
        engine::Input::SimulateKeyDown("LeftControl");
        engine::Input::SimulateKeyPress("A");
        engine::Input::SimulateKeyUp("LeftControl");
        world.StepFrames(1);
        // Simulating an empty text would leave the selected content in place, so Backspace deletes
        // it instead.
        if (text.empty()) {
            engine::Input::SimulateKeyPress("Backspace");
        } else {
            engine::Input::SimulateText(text);
        }
        world.StepFrames(1);
    }
    void Press(std::string_view key) {
        engine::Input::SimulateKeyPress(key);
        world.StepFrames(1);
        Settle();
    }
    static engine::ui::InputField& Field(std::string_view path) {
        return *Object(path).GetComponent<engine::ui::InputField>();
    }
    static std::string Status() { return TextOf("AuthLoginPanel/Login/Status"); }
    static engine::Color StatusColor() {
        return Object("AuthLoginPanel/Login/Status").GetComponent<engine::ui::Text>()->color;
    }
    static engine::Color EmailColor() {
        return Object("AuthLoginPanel/Login/Email/Text").GetComponent<engine::ui::Text>()->color;
    }
    static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

    // Kept as a member so that the sign-in task outlives OpenLogin and stays alive while the test
    // goes on driving the screens.
    engine::Task<void> started;
};

TEST_F(LoginScreenTest, BackAndEscapeLeadToTheWelcomeScreenAndCreateAccountShowsItsScreen) {
    OpenLogin();
    Tap("AuthLoginPanel/Login/BackButton");
    EXPECT_EQ(Shown(), ScreenType::Welcome);
    Tap("AuthLoginPanel/Welcome/LoginButton");
    ASSERT_EQ(Shown(), ScreenType::Login);
    Press("Escape");
    EXPECT_EQ(Shown(), ScreenType::Welcome);

    Tap("AuthLoginPanel/Welcome/CreateAccountButton");
    EXPECT_EQ(Shown(), ScreenType::CreateAccount);
    auto& switcherOf = switcher();
    // The test goes back to the login screen through the switcher, only to reach the next button.
    // The task is not awaited, so Settle has to let the change finish before the next tap.
    Orv::TaskExtensions::Forget(switcherOf.ShowScreen(ScreenType::Login));
    Settle();
    Tap("AuthLoginPanel/Login/CreateProfileButton");
    EXPECT_EQ(Shown(), ScreenType::CreateAccount);
    Orv::TaskExtensions::Forget(switcherOf.ShowScreen(ScreenType::Login));
    Settle();
    Tap("AuthLoginPanel/Login/ForgotPasswordButton");
    EXPECT_EQ(Shown(), ScreenType::ForgotPassword);
}

// The consent forms load one language after the other as the panel wakes, each under the loader;
// on a slow network they are still loading when the welcome screen is up.
TEST_F(LoginScreenTest, TheFirstTapOnLogInWhileTheFormsStillLoadReachesTheLoginScreen) {
    // Set before the sign-in starts, because the forms begin to load as the panel wakes.
    consent->formAnswerPolls = 20;
    started = StartSignIn();
    Finish(started);
    ASSERT_EQ(Shown(), ScreenType::Welcome);
    StepUntil([] { return LoaderAt({640.0f, 360.0f}) != nullptr; });
    // Guards the test itself: had the forms finished loading by now, the tap below would prove
    // nothing.
    ASSERT_GT(consent->InFlight(), 0u) << "the forms still load";
    Tap("AuthLoginPanel/Welcome/LoginButton");
    EXPECT_EQ(Shown(), ScreenType::Login);
}

// The rows show the order of the checks. An empty e-mail gives the general message whether or not
// there is a password, a malformed one is reported next, and a missing password is named only once
// the e-mail is valid.
TEST_F(LoginScreenTest, InvalidFieldsSayWhyInRedAndSendNothing) {
    struct Case {
        std::string email, password, status;
        bool emailRed;
    };
    OpenLogin();
    for (const auto& c : std::vector<Case>{
             {"", "", Text("AllFieldsAreRequired"), false},
             {"", "secret-pass", Text("AllFieldsAreRequired"), false},
             {"player@example", "secret-pass", Text("InvalidEmail"), true},
             {"player@example.test", "", Text("EnterPassword"), false},
         }) {
        SCOPED_TRACE(c.email + " / " + c.password);
        Type("AuthLoginPanel/Login/Email", c.email);
        Type("AuthLoginPanel/Login/Password", c.password);
        // From the second row on this also proves that the message of the row before has gone.
        EXPECT_EQ(Status(), "") << "typing resets the header";
        Tap("AuthLoginPanel/Login/LoginButton");
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(StatusColor(), kRed);
        // The fourth row follows the one that turned the e-mail red, so it also checks that the
        // colour goes back to black.
        EXPECT_EQ(EmailColor(), c.emailRed ? kRed : engine::Color::black());
        EXPECT_EQ(Shown(), ScreenType::Login);
    }
    // Counted after the loop, so it covers the taps of all four rows.
    EXPECT_EQ(RequestsTo("/user/login"), 0u);
}

// A status with a translation shows that text alone. "moon_phase" has none, so the unknown-error
// text appears with "(moon_phase)" directly behind it.
TEST_F(LoginScreenTest, ARefusedLoginShowsTheStatusTextOrTheUnknownErrorWithTheRawStatus) {
    struct Case {
        std::string status, shown;
    };
    OpenLogin();
    for (const auto& c : std::vector<Case>{
             {"wrong_password", Text("server_status_wrong_password")},
             {"unknown_user", Text("server_status_unknown_user")},
             {"moon_phase", Text("server_status_unknown_error") + "(moon_phase)"},
         }) {
        SCOPED_TRACE(c.status);
        // The answer is scripted before the tap that asks for it. The two raw strings supply the
        // quotes around the status, giving for example {"status": "wrong_password"}.
        server.Script("/user/login", R"({"status": ")" + c.status + R"("})");
        Type("AuthLoginPanel/Login/Email", "player@example.test");
        Type("AuthLoginPanel/Login/Password", "hunter2-secret");
        Tap("AuthLoginPanel/Login/LoginButton");
        // This wait relies on typing having cleared the header; otherwise the message of the row
        // before would end it at once, before the new answer arrived.
        StepUntil([&] { return !Status().empty(); });
        EXPECT_EQ(Status(), c.shown);
        EXPECT_EQ(StatusColor(), kRed);
        EXPECT_EQ(Shown(), ScreenType::Login);
        // The loader may still be fading when the message appears, so its alpha is read only after
        // things settle.
        Settle();
        EXPECT_EQ(Object("AuthLoginPanel/Loader").GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.0f);
    }
    // One request for each row: a refusal is not retried.
    EXPECT_EQ(RequestsTo("/user/login"), 3u);
}

TEST_F(LoginScreenTest, ReturnInThePasswordFieldSignsInAndWithNoFormToShowEntersAtOnce) {
    server.Script(
        "/user/login",
        R"({"status": "success", "userId": 31, "sessionToken": "new-token", "email": "player@example.test"})");
    // Scripted up front because the client asks this by itself after the login succeeds.
    server.Script("/user/email/hasConfirmed", R"({"confirmed": true, "hasTimeLeft": true})");
    OpenLogin();
    Type("AuthLoginPanel/Login/Email", "player@example.test");
    Type("AuthLoginPanel/Login/Password", "hunter2-secret");
    Press("Return");
    StepUntil([&] { return Shown() == ScreenType::Default; });
    EXPECT_EQ(RequestsTo("/user/login"), 1u);
    // The confirmation query has to be the last request, so nothing more goes to this server once
    // the player has entered.
    EXPECT_EQ(server.Received().at(server.Received().size() - 1).path, "/user/email/hasConfirmed");
    EXPECT_TRUE(Auth::IsLoggedIn());
    EXPECT_TRUE(Auth::session().hasConsented) << "no form was left to agree to";
    EXPECT_EQ(Auth::GetUserId(), 31);
    // Consent is queried but never updated: finding nothing to agree to must not be recorded as a
    // new agreement.
    EXPECT_EQ(consent->CallsTo("/consent/hasConsented").size(), 3u);
    EXPECT_TRUE(consent->CallsTo("/consent/update").empty());
    // The password typed above must not turn up in any captured log line.
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("hunter2-secret"), std::string::npos);
}

// Unlike a refusal, which stays on the login screen as a status line, a failed request with a body
// that is not JSON leads to the message screen.
TEST_F(LoginScreenTest, AFailedLoginRequestShowsTheInternalErrorAndItsCloseReturnsToLogin) {
    server.Script("/user/login", "<html>down</html>", 502);
    OpenLogin();
    Type("AuthLoginPanel/Login/Email", "player@example.test");
    Type("AuthLoginPanel/Login/Password", "hunter2-secret");
    Tap("AuthLoginPanel/Login/LoginButton");
    StepUntil([&] { return Shown() == ScreenType::Message; });
    Settle();
    EXPECT_EQ(MessageText(), Text("InternalError") + "145.");
    Tap("AuthLoginPanel/Message/FirstButton");
    EXPECT_EQ(Shown(), ScreenType::Login);
}

// The explanation uses the same message screen and first button as the internal error, and closing
// it must also lead back to login rather than to the welcome screen.
TEST_F(LoginScreenTest, TheQuestionMarkExplainsRememberMeAndClosesBackToLogin) {
    OpenLogin();
    Tap("AuthLoginPanel/Login/QuestionMark");
    EXPECT_EQ(Shown(), ScreenType::Message);
    EXPECT_EQ(MessageText(), Text("RememberMeExplanation"));
    Tap("AuthLoginPanel/Message/FirstButton");
    EXPECT_EQ(Shown(), ScreenType::Login);
}

TEST_F(LoginScreenTest, ARestoredSessionSkipsTheCredentialsUntilThePlayerEditsIt) {
    server.Script("/user/email/hasConfirmed", R"({"confirmed": true, "hasTimeLeft": true})");
    server.Script("/user/logout", R"({"status": "success"})");
    // The session and the remember-me setting are stored before the panel opens, so that the login
    // screen finds them when it fills its fields.
    Store(SignedIn("remembered-token", false));
    engine::KeyValueStore::Default().SetInt("Auth_Remember_me", 1);
    OpenLogin();
    EXPECT_EQ(Field("AuthLoginPanel/Login/Email").text(), "player@example.test");
    // The field holds a fixed mask, not a password, so its text is of no use for a real login.
    EXPECT_EQ(Field("AuthLoginPanel/Login/Password").text(), Orv::Authentication::LoginView::kMaskedPassword);

    // Editing the e-mail signs the remembered player out and empties the password.
    Type("AuthLoginPanel/Login/Email", "other@example.test");
    StepUntil([&] { return RequestsTo("/user/logout") == 1u; });
    EXPECT_FALSE(Auth::IsLoggedIn());
    EXPECT_EQ(Field("AuthLoginPanel/Login/Password").text(), "");
    // With the flag cleared, the screen no longer treats its fields as those of a remembered
    // player.
    EXPECT_FALSE(auth().loginView.Get()->restoredSession);

    // Starting to edit the password of a restored session does the same.
    Store(SignedIn("remembered-token", false));
    auth().loginView.Get()->RestoreSession();
    // The tap alone is enough: the mask has to go before the first character is typed, or new text
    // would mix with it.
    Tap("AuthLoginPanel/Login/Password");
    // The count runs over the whole test, so the second logout makes it two.
    StepUntil([&] { return RequestsTo("/user/logout") == 2u; });
    EXPECT_EQ(Field("AuthLoginPanel/Login/Password").text(), "");

    // Left alone, the log-in button goes on without asking the server to log in.
    Store(SignedIn("remembered-token", false));
    auth().loginView.Get()->RestoreSession();
    Tap("AuthLoginPanel/Login/LoginButton");
    StepUntil([&] { return Shown() == ScreenType::Default; });
    // This also covers the whole test: neither the edits nor the final tap sent a login request.
    EXPECT_EQ(RequestsTo("/user/login"), 0u);
}

}  // namespace
}  // namespace accounts_test
