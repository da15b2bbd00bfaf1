// Creating an account and asking for a password reset as a player does it: taps on the real
// buttons, typing into the fields, choices in the dropdowns; the platform scripted on loopback.
#include <gtest/gtest.h>

#include <map>

#include "accounts/CreateAccountFlow.h"
#include "accounts/CreateAccountView.h"
#include "accounts/CreateAccountYearDropdown.h"
#include "accounts/InternalErrorException.h"
#include "engine/ui/Toggle.h"
#include "tests/accounts/CreateAccountPanel.h"

namespace accounts_test {
namespace {

using Orv::InternalErrorException;
using Orv::Authentication::CreateAccountFlow;
using Orv::Authentication::CreateAccountView;

// Plays account creation, the password reset and the language toggles on the test panel, and
// checks the texts shown, the requests sent and the error codes. The scripted server answers the
// /user/ calls, where a new script for a path replaces the earlier one, and the consent platform
// answers the rest. FormFields decodes recorded bodies into maps, so that a comparison also
// catches a field too many or too few. A valid sign-up is OpenCreateAccount, then FillIn, then
// Create.
std::map<std::string, std::string> FormFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (!body.empty() && start <= body.size()) {
        // After the last pair find gives npos, which min turns into the length of the body. start
        // then lies one past the end and the loop stops.
        const auto end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const auto eq = pair.find('=');
        auto decode = [](const std::string& s) {
            std::string out;
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (s[i] == '+') {
                    out += ' ';
                } else if (s[i] == '%' && i + 2 < s.size()) {
                    out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    out += s[i];
                }
            }
            return out;
        };
        fields[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        start = end + 1;
    }
    return fields;
}

class CreateAccountTest : public CreateAccountPanelTest {
public:
    CreateAccountTest() {
        // These replies make a sign-up succeed. A test scripts one path again to change only that
        // step.
        server.Script("/user/email/taken", R"({"status": "success", "taken": false})");
        server.Script("/user/new", R"({"status": "success"})");
        server.Script(
            "/user/login",
            R"({"status": "success", "userId": 77, "sessionToken": "new-account-token", "email": "new@example.test"})");
        server.Script("/user/email/hasConfirmed", R"({"confirmed": true, "hasTimeLeft": true})");
        // With tos as the only form, one consent screen stands between the introduction and the
        // thank-you screen.
        consent->forms["tos"] = ConsentPlatform::MakeForm("tos", {});
    }
    void OpenCreateAccount() {
        OpenPanel();
        Tap("AuthLoginPanel/Welcome/CreateAccountButton");
        ASSERT_EQ(Shown(), ScreenType::CreateAccount);
    }
    // Everything a valid sign-up needs; the year is the first real year, the gender "female".
    void FillIn(std::string_view email = "new@example.test", std::string_view password = "eight888",
                std::string_view repeated = "eight888") {
        Type("AuthLoginPanel/CreateAccount/Email", email);
        Type("AuthLoginPanel/CreateAccount/Password", password);
        Type("AuthLoginPanel/CreateAccount/ReenterPassword", repeated);
        Type("AuthLoginPanel/CreateAccount/Name", "Kim");
        // Choice 0 is the placeholder, so choice 1 is the current year less 18, the value that the
        // later checks expect.
        Choose("AuthLoginPanel/CreateAccount/Year", 1);
        Choose("AuthLoginPanel/CreateAccount/Gender", 2);
    }
    void Create() {
        Tap("AuthLoginPanel/CreateAccount/CreateButton");
        // An attempt ends either with another screen or with a status text. Waiting for both lets
        // the same helper serve sign-ups that pass and sign-ups that are turned down.
        StepUntil([&] { return Shown() != ScreenType::CreateAccount || !CreateStatus().empty(); });
        Settle();
    }
    // Taken from the dropdown's own idea of the year, so the expected birth years move with the
    // calendar.
    static int Year() { return Orv::Authentication::CreateAccountYearDropdown::CurrentYear(); }
};

TEST_F(CreateAccountTest, EachRuleShowsItsTextInOrderAndTheScreenStays) {
    struct Case {
        std::string email, password, repeated;
        int year, gender;  // the choice tapped; 0 is the placeholder
        bool taken;
        std::string key;
        std::size_t takenChecks;
    };
    OpenCreateAccount();
    // The cases follow the order of the checks: form of the address, address taken, password
    // length, repeated password, year, gender. The first breaks several rules and shows only the
    // first text. From the third on, each breaks a single rule and passes those before it. seven77
    // has seven characters and fails; eight888 has eight and passes.
    const std::vector<Case> cases{
        {"", "", "", 0, 0, false, "IncorrectEmail", 0},
        // Invalid and taken: the invalid address is reported and the check is never sent.
        {"not-an-address", "eight888", "eight888", 1, 2, true, "IncorrectEmail", 0},
        {"old@example.test", "eight888", "eight888", 1, 2, true, "EmailTaken", 1},
        {"new@example.test", "seven77", "seven77", 1, 2, false, "IncorrectPasswordLength", 1},
        {"new@example.test", "eight888", "eight889", 1, 2, false, "PasswordsDoNotMatch", 1},
        {"new@example.test", "eight888", "eight888", 0, 2, false, "MustChooseYearOfBirth", 1},
        {"new@example.test", "eight888", "eight888", 1, 0, false, "MustChooseGender", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " for '" + c.email + "'");
        server.Script("/user/email/taken",
                      std::string(R"({"status": "success", "taken": )") + (c.taken ? "true" : "false") + "}");
        // The server keeps the requests of all the cases, so each case looks at how much the count
        // has grown.
        const std::size_t before = RequestsTo("/user/email/taken");
        // Entering the screen anew puts both dropdowns back at their placeholders.
        Tap("AuthLoginPanel/CreateAccount/BackButton");
        ASSERT_EQ(Shown(), ScreenType::Welcome);
        Tap("AuthLoginPanel/Welcome/CreateAccountButton");
        // The status must be empty at this point, or Create would stop waiting on the text of the
        // case before.
        ASSERT_EQ(CreateStatus(), "");
        Type("AuthLoginPanel/CreateAccount/Email", c.email);
        Type("AuthLoginPanel/CreateAccount/Password", c.password);
        Type("AuthLoginPanel/CreateAccount/ReenterPassword", c.repeated);
        if (c.year) Choose("AuthLoginPanel/CreateAccount/Year", c.year);
        if (c.gender) Choose("AuthLoginPanel/CreateAccount/Gender", c.gender);
        Create();
        EXPECT_EQ(CreateStatus(), Text(c.key));
        EXPECT_EQ(Shown(), ScreenType::CreateAccount);
        EXPECT_EQ(RequestsTo("/user/email/taken") - before, c.takenChecks);
    }
    // The last case fails on the gender, which is checked after the address, so the address check
    // is still the last request. It carries the address and none of the other details.
    EXPECT_EQ(FormFields(server.Last().body),
              (std::map<std::string, std::string>{{"email", "new@example.test"}}));
    EXPECT_EQ(RequestsTo("/user/new"), 0u);

    // Exactly eight characters pass, and the details are accepted.
    server.Script("/user/email/taken", R"({"status": "success", "taken": false})");
    Tap("AuthLoginPanel/CreateAccount/BackButton");
    Tap("AuthLoginPanel/Welcome/CreateAccountButton");
    FillIn();
    Create();
    EXPECT_EQ(Shown(), ScreenType::ConsentIntro);
    EXPECT_EQ(CreateStatus(), "");
}

TEST_F(CreateAccountTest, AFailedEmailCheckShowsInternalError135) {
    OpenCreateAccount();
    // The check can fail in two ways: a 200 whose status is not success, and a 500 whose body is
    // not JSON. The first reply even says the address is free, but without success that does not
    // count.
    for (const auto& [reply, status] : std::vector<std::pair<std::string, int>>{
             {R"({"status": "throttled", "taken": false})", 200}, {"upstream down", 500}}) {
        SCOPED_TRACE(reply);
        server.Script("/user/email/taken", reply, status);
        FillIn();
        Create();
        EXPECT_EQ(CreateStatus(), Text("InternalError") + "135.");
        EXPECT_EQ(Shown(), ScreenType::CreateAccount);
    }
}

TEST_F(CreateAccountTest, TheAccountIsCreatedOnlyAtTheEndJustBeforeTheAnswersGoOut) {
    OpenCreateAccount();
    FillIn();
    Create();
    ASSERT_EQ(Shown(), ScreenType::ConsentIntro);
    // The create-account screen is step 1, so the introduction is step 2. The tos form and the
    // thank-you screen make up the four.
    EXPECT_EQ(TextOf("AuthLoginPanel/ConsentIntro/Steps"),
              Text("Step") + " <b>2</b> " + Text("Of") + " <b>4</b>");

    // Backing out of the introduction returns to the screen with every detail kept.
    Tap("AuthLoginPanel/ConsentIntro/BackButton");
    ASSERT_EQ(Shown(), ScreenType::CreateAccount);
    auto field = [](const char* name) {
        return Object(std::string("AuthLoginPanel/CreateAccount/") + name)
            .GetComponent<engine::ui::InputField>()
            ->text();
    };
    EXPECT_EQ(field("Email"), "new@example.test");
    EXPECT_EQ(field("Password"), "eight888");
    EXPECT_EQ(field("ReenterPassword"), "eight888");
    EXPECT_EQ(field("Name"), "Kim");
    EXPECT_EQ(TextOf("AuthLoginPanel/CreateAccount/Year/Label"), std::to_string(Year() - 18));
    EXPECT_EQ(TextOf("AuthLoginPanel/CreateAccount/Gender/Label"), Text("female"));
    EXPECT_EQ(RequestsTo("/user/new"), 0u) << "nothing exists on the server after backing out";
    EXPECT_EQ(RequestsTo("/user/login"), 0u);

    // Nothing is typed again: the details that were kept must be enough. Going forward twice must
    // also not create two accounts, which the list of calls below shows.
    Create();
    ASSERT_EQ(Shown(), ScreenType::ConsentIntro);
    Tap("AuthLoginPanel/ConsentIntro/NextButton");
    StepUntil([&] { return Shown() == ScreenType::TermsOfService; });
    Settle();
    EXPECT_EQ(RequestsTo("/user/new"), 0u) << "not before the last consent";
    Tap("AuthLoginPanel/ConsentSteps/ConsentButton");
    StepUntil([&] { return Shown() == ScreenType::ThankYou; });

    // Only these two paths are collected, so the e-mail checks do not disturb the order. The reply
    // to /user/new carries no token, so the login has to follow it to get the session for the
    // answers.
    std::vector<std::string> order;
    for (const auto& r : server.Received())
        if (r.path == "/user/new" || r.path == "/user/login") order.push_back(r.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/user/new", "/user/login"}));
    for (const auto& r : server.Received()) {
        if (r.path != "/user/new") continue;
        // The year goes out as the year itself and not as the index of the choice, and the gender
        // as its key and not as the label in the player's language.
        EXPECT_EQ(FormFields(r.body),
                  (std::map<std::string, std::string>{{"email", "new@example.test"},
                                                      {"password", "eight888"},
                                                      {"displayname", "Kim"},
                                                      {"birthYear", std::to_string(Year() - 18)},
                                                      {"gender", "female"},
                                                      {"newsletterOptIn", "false"}}));
    }
    // The answers carry the new account's session.
    const auto updates = consent->CallsTo("/consent/update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].fields.at("sessionToken"), "new-account-token");
    // The thank-you screen is shared with the login flow, which shows LoggedIn and
    // LoginFinalMessage in these places.
    EXPECT_EQ(TextOf("AuthLoginPanel/ThankYou/Title"), Text("AccountCreated"));
    EXPECT_EQ(TextOf("AuthLoginPanel/ThankYou/Body"), Text("SignUpFinalMessage"));
    EXPECT_FALSE(log.Contains("eight888")) << "the password is never logged";
}

TEST_F(CreateAccountTest, ARefusedCreationOrLoginIs138AroundItsOwnCodeAndSendsNoAnswers) {
    struct Case {
        std::string created, login;
        int inner;
        std::string innerMessage;
    };
    // In the first case the creation is refused, in the second the account is created but the
    // login fails. Both come out as 138, and the inner code tells which call it was: 136 for the
    // creation, 137 for the login.
    for (const Case& c : std::vector<Case>{
             {R"({"status": "email_exists"})", R"({"status": "success"})", 136, "email_exists"},
             {R"({"status": "success"})", R"({"status": "wrong_password"})", 137, "wrong_password"},
         }) {
        SCOPED_TRACE(c.inner);
        server.Script("/user/new", c.created);
        server.Script("/user/login", c.login);
        // The flow is called directly here, without a panel, so the account details are set by
        // hand instead of coming from the screen.
        auto flow = std::make_shared<CreateAccountFlow>(nullptr, Orv::Authentication::LoginFlow::Views{});
        flow->accountInformation =
            CreateAccountFlow::AccountInformation{"new@example.test", "eight888", "", 1990, "male"};
        engine::Task<void> sent = flow->SendDataToServer();
        Finish(sent);
        try {
            sent.GetResult();
            // Reached only when GetResult does not throw. Without it, a send that went through
            // would pass unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const InternalErrorException& outer) {
            EXPECT_EQ(outer.errorCode(), 138);
            try {
                // The inner exception is held as an exception pointer and has to be thrown again
                // before its type and code can be read. One of another type is not caught here and
                // fails the test.
                std::rethrow_exception(outer.InnerException());
            } catch (const InternalErrorException& inner) {
                EXPECT_EQ(inner.errorCode(), c.inner);
                EXPECT_NE(inner.InnerMessage().find(c.innerMessage), std::string::npos)
                    << inner.InnerMessage();
            }
        }
        EXPECT_TRUE(consent->CallsTo("/consent/update").empty());
    }
    // Through the screens: the thank-you step fails and the consent screen stays.
    server.Script("/user/new", R"({"status": "email_exists"})");
    // The second case above has already sent a login, so the count is taken now and compared at
    // the end.
    const std::size_t logins = RequestsTo("/user/login");
    OpenCreateAccount();
    FillIn();
    Create();
    Tap("AuthLoginPanel/ConsentIntro/NextButton");
    StepUntil([&] { return Shown() == ScreenType::TermsOfService; });
    Settle();
    Tap("AuthLoginPanel/ConsentSteps/ConsentButton");
    // The consent screen stays up when the step fails, so there is no change of screen to wait for
    // and the code in the log is used instead.
    StepUntil([&] { return log.Contains("138"); });
    Settle();
    EXPECT_EQ(Shown(), ScreenType::TermsOfService);
    EXPECT_TRUE(consent->CallsTo("/consent/update").empty());
    // An unchanged count shows that a refused creation ends the sending before the login is tried.
    EXPECT_EQ(RequestsTo("/user/login"), logins);
}

TEST_F(CreateAccountTest, ForgotPasswordSendsTheAddressAndSaysSoAtOnceEvenWhenTheRequestFails) {
    OpenPanel();
    Tap("AuthLoginPanel/Welcome/LoginButton");
    Tap("AuthLoginPanel/Login/ForgotPasswordButton");
    ASSERT_EQ(Shown(), ScreenType::ForgotPassword);
    // Back leads to the login screen this was opened from, not to the welcome screen.
    Tap("AuthLoginPanel/ForgotPassword/BackButton");
    EXPECT_EQ(Shown(), ScreenType::Login);
    Tap("AuthLoginPanel/Login/ForgotPasswordButton");

    for (int status : {200, 500}) {
        SCOPED_TRACE(status);
        server.Script("/user/password/sendResetEmail",
                      status == 200 ? R"({"status": "success"})" : "upstream down", status);
        Type("AuthLoginPanel/ForgotPassword/Email", "forgetful@example.test");
        const std::size_t before = RequestsTo("/user/password/sendResetEmail");
        Tap("AuthLoginPanel/ForgotPassword/SendButton");
        // There is deliberately no wait before this check: the message must be up right after the
        // tap, whatever the reply turns out to be.
        EXPECT_EQ(Shown(), ScreenType::Message);
        EXPECT_EQ(MessageText(), Text("PasswordResetEmailWasSent") + "\n" + Text("PleaseCheckSpam"));
        StepUntil([&] { return RequestsTo("/user/password/sendResetEmail") == before + 1; });
        EXPECT_EQ(FormFields(server.Last().body),
                  (std::map<std::string, std::string>{{"email", "forgetful@example.test"}}));
        // The player sees the same message in both rounds, so the failure shows only in the log.
        // Waiting for it keeps the late error inside its own round.
        if (status == 500) StepUntil([&] { return log.Contains("142"); });
        Tap("AuthLoginPanel/Message/FirstButton");
        EXPECT_EQ(Shown(), ScreenType::Login);
        // Opens the screen again for the next round, which begins by typing the address.
        Tap("AuthLoginPanel/Login/ForgotPasswordButton");
    }
}

TEST_F(CreateAccountTest, LanguageTogglesChangeTheLanguageOnlyOnTheWelcomeAndLoginScreens) {
    using Language = Orv::Localization::Language;
    OpenPanel();
    auto on = [](const char* toggle) {
        return Object(std::string("AuthLoginPanel/Languages/") + toggle)
            .GetComponent<engine::ui::Toggle>()
            ->isOn();
    };
    EXPECT_TRUE(on("EN"));
    Tap("AuthLoginPanel/Languages/DA");
    EXPECT_EQ(Orv::Localization::language(), Language::Danish);
    EXPECT_TRUE(on("DA"));
    // Choosing one language must also switch the toggle of the former one off.
    EXPECT_FALSE(on("EN"));
    Tap("AuthLoginPanel/Welcome/LoginButton");
    Tap("AuthLoginPanel/Languages/ES");
    EXPECT_EQ(Orv::Localization::language(), Language::Spanish);

    Tap("AuthLoginPanel/Login/CreateProfileButton");
    // This works in Spanish too, because the dropdown choices are picked by index and not by their
    // label.
    FillIn();
    Create();
    ASSERT_EQ(Shown(), ScreenType::ConsentIntro);
    Tap("AuthLoginPanel/Languages/EN");
    EXPECT_EQ(Orv::Localization::language(), Language::Spanish) << "not while a consent screen shows";
    // The tap lands on the EN toggle itself, so refusing the change is not enough: the toggles
    // must also go back to showing the language still in use.
    EXPECT_TRUE(on("ES"));
    EXPECT_FALSE(on("EN"));
}

}  // namespace
}  // namespace accounts_test
