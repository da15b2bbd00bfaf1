// A player's account from the game's sign-in panel to the study's records: the panel driven by
// taps and typing over the real HTTP transport, against the real velmora-platform. The mails the
// server writes are read from its mail folder and their links opened as a browser would (a
// cookie jar, the form's token), so every step a player takes outside the game is real as well.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/CreateAccountYearDropdown.h"
#include "accounts/ProfileView.h"
#include "core/Core.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "menus/MenuComponents.h"
#include "tests/accounts/CreateAccountPanel.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

namespace accounts_test {
namespace {

namespace fs = std::filesystem;
using test_support::HttpFields;
using test_support::HttpTestClient;
using test_support::PlatformServerFixture;
using testing::HasSubstr;

constexpr const char* kEmail = "new.cook@example.org";
constexpr const char* kPassword = "Thyme-Garlic-5521";

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AccountsEndToEnd : public CreateAccountPanelTest {
public:
    AccountsEndToEnd() {
        fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "resources" / "Auth" / "AuthProfilePanel.json",
                      root / "resources" / "Auth" / "AuthProfilePanel.json");
        platform.Start();
        // As the game started with "--platform URL": every root, the web site's too, at the server.
        Orv::ServiceConfiguration::Configure(platform.BaseUrl(),
                                             [this](const std::string& name) -> std::optional<std::string> {
                                                 if (name == "VELMORA_API_KEY") return platform.ApiKey();
                                                 return std::nullopt;
                                             });
        // The real transport all the way: no call is answered in memory.
        engine::Http::SetTransport(transport);
    }

    // The game quits; the next start makes the panel again from what the game stored.
    void Restart() {
        engine::SceneManager::Reset();
        Orv::Localization::Reset();
        OpenPanel();
        Idle();
    }

    // Every mail the server wrote so far, oldest first.
    std::vector<std::string> Mails() const {
        const fs::path dir = platform.DatabasePath().parent_path() / "platform-mail";
        std::vector<fs::path> files;
        if (fs::exists(dir))
            for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> mails;
        for (const auto& file : files) mails.push_back(ReadAll(file));
        return mails;
    }
    // The path and query of the link in `mail` that contains `marker`, on this server.
    std::string LinkIn(const std::string& mail, const std::string& marker) const {
        const std::regex pattern(R"(https?://[^\s/]+(/[^\s]*))");
        for (auto it = std::sregex_iterator(mail.begin(), mail.end(), pattern); it != std::sregex_iterator();
             ++it) {
            const std::string whole = (*it)[0].str();
            if (whole.find(marker) != std::string::npos) {
                EXPECT_EQ(whole.rfind(platform.BaseUrl(), 0), 0u)
                    << "the link leads to this server: " << whole;
                return (*it)[1].str();
            }
        }
        ADD_FAILURE() << "no link with " << marker << " in\n" << mail;
        return "";
    }
    // The value of the hidden form token in a page.
    static std::string FormToken(const std::string& page) {
        std::smatch m;
        if (std::regex_search(page, m, std::regex(R"re(name="form_token" value="([^"]+)")re")))
            return m[1].str();
        ADD_FAILURE() << "no form token in\n" << page;
        return "";
    }

    // Waits until no request is in flight and the fades have ended.
    void Idle() {
        StepUntil([&] { return transport->InFlight() == 0; });
        Settle();
    }
    static bool IsConsentStep(ScreenType s) {
        return s == ScreenType::ConsentAccount || s == ScreenType::ConsentGame ||
               s == ScreenType::TermsOfService;
    }
    // Ticks every box of the consent step on show and agrees; answers the step that follows.
    ScreenType AgreeToStep() {
        const ScreenType step = Shown();
        engine::Transform* parent = Object("AuthLoginPanel/ConsentSteps/Checkmarks").transform();
        std::vector<engine::SceneObject*> rows;
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (!parent->GetChild(i)->gameObject()->IsMarkedForDestroy())
                rows.push_back(parent->GetChild(i)->gameObject());
        EXPECT_FALSE(rows.empty()) << "the platform's forms have boxes";
        for (auto* row : rows) {
            engine::ui::Canvas::ForceUpdateCanvases();
            const auto c = dynamic_cast<engine::ui::RectTransform*>(row->transform())->GetWorldCorners();
            ClickAt({(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
            Settle();
            EXPECT_TRUE(row->GetComponent<engine::ui::Toggle>()->isOn());
        }
        Tap("AuthLoginPanel/ConsentSteps/ConsentButton");
        StepUntil([&] { return Shown() != step; });
        Idle();
        return Shown();
    }
    // Taps `button` and waits (the forms may still be loading) until `screen` shows.
    void TapUntil(std::string_view button, ScreenType screen) {
        Tap(button);
        StepUntil([&] { return Shown() == screen; });
        Settle();
    }
    // The login screen, typed into as a player does; answers the screens shown after the tap.
    std::vector<ScreenType> LogInByTyping(const std::string& email, const std::string& password) {
        TapUntil("AuthLoginPanel/Welcome/LoginButton", ScreenType::Login);
        Type("AuthLoginPanel/Login/Email", email);
        Type("AuthLoginPanel/Login/Password", password);
        const std::size_t before = transport->requests.size();
        std::vector<ScreenType> shown;
        Tap("AuthLoginPanel/Login/LoginButton");
        StepUntil([&] {
            if (shown.empty() || shown.back() != Shown()) shown.push_back(Shown());
            return transport->requests.size() > before && transport->InFlight() == 0;
        });
        Settle();
        if (shown.back() != Shown()) shown.push_back(Shown());
        return shown;
    }
    std::size_t RequestsEndingIn(const std::string& path) const {
        return static_cast<std::size_t>(std::count_if(
            transport->requests.begin(), transport->requests.end(), [&](const engine::HttpRequest& r) {
                return r.url.size() >= path.size() &&
                       r.url.compare(r.url.size() - path.size(), path.size(), path) == 0;
            }));
    }
    // What "user export" says of the address; null when it has no account.
    nlohmann::json Export(const std::string& email) const {
        const auto run = platform.RunCommand(
            {"user", "export", "--db", platform.DatabasePath().string(), "--email", email});
        if (run.exitCode != 0) return nullptr;
        return nlohmann::json::parse(run.out, nullptr, false);
    }
    void AddUser(const std::string& email, const std::string& password) {
        const auto made = platform.RunCommand(
            {"user", "add", "--db", platform.DatabasePath().string(), "--email", email, "--password-stdin"},
            password + "\n");
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    PlatformServerFixture platform;
    HttpTestClient browser{""};
};

TEST_F(AccountsEndToEnd, ANewPlayerSignsUpInTheGameConfirmsByMailAndIsNotAskedAgainNextTime) {
    AddUser("taken.cook@example.org", kPassword);
    OpenPanel();
    TapUntil("AuthLoginPanel/Welcome/CreateAccountButton", ScreenType::CreateAccount);
    Type("AuthLoginPanel/CreateAccount/Password", kPassword);
    Type("AuthLoginPanel/CreateAccount/ReenterPassword", kPassword);
    Type("AuthLoginPanel/CreateAccount/Name", "Kim");
    Choose("AuthLoginPanel/CreateAccount/Year", 3);
    Choose("AuthLoginPanel/CreateAccount/Gender", 2);
    auto create = [&](const std::string& email) {
        Type("AuthLoginPanel/CreateAccount/Email", email);
        const std::size_t before = transport->requests.size();
        Tap("AuthLoginPanel/CreateAccount/CreateButton");
        StepUntil([&] { return transport->requests.size() > before && transport->InFlight() == 0; });
        Idle();
    };
    // The platform's answer for an address that has an account, whatever its case.
    create("Taken.Cook@example.org");
    EXPECT_EQ(Shown(), ScreenType::CreateAccount);
    EXPECT_EQ(CreateStatus(), Text("EmailTaken"));
    create(kEmail);
    ASSERT_EQ(Shown(), ScreenType::ConsentIntro) << CreateStatus();
    Tap("AuthLoginPanel/ConsentIntro/NextButton");
    StepUntil([&] { return IsConsentStep(Shown()); });
    Idle();

    std::vector<ScreenType> steps;
    while (IsConsentStep(Shown()) && steps.size() < 5) {
        steps.push_back(Shown());
        // Nothing exists on the server until the last step is agreed to.
        EXPECT_TRUE(Export(kEmail).is_null()) << "no account before the last consent";
        AgreeToStep();
    }
    EXPECT_EQ(steps, (std::vector<ScreenType>{ScreenType::ConsentAccount, ScreenType::ConsentGame,
                                              ScreenType::TermsOfService}));
    ASSERT_EQ(Shown(), ScreenType::ThankYou) << MessageText();
    EXPECT_TRUE(Auth::IsLoggedIn());

    nlohmann::json exported = Export(kEmail);
    ASSERT_TRUE(exported.contains("account")) << exported.dump(2);
    EXPECT_EQ(exported["account"].value("email_confirmed", true), false);
    EXPECT_EQ(exported["consent_records"].size(), 3u) << exported.dump(2);

    // The confirmation mail's link, opened in the browser.
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 1u) << "the researcher's \"user add\" sends none";
    EXPECT_THAT(mails[0], HasSubstr(std::string("To: ") + kEmail));
    browser.SetBaseUrl(platform.BaseUrl());
    const auto confirmed = browser.Get(LinkIn(mails[0], "/user/email/confirm"));
    EXPECT_EQ(confirmed.status, 200) << confirmed.body;
    EXPECT_EQ(Export(kEmail)["account"].value("email_confirmed", false), true);

    // A second start, not remembered: the player logs in by typing and goes straight on.
    engine::KeyValueStore::Default().DeleteKey("Auth_Session");
    Auth::session(std::nullopt);
    Restart();
    for (const ScreenType s : LogInByTyping(kEmail, kPassword))
        EXPECT_FALSE(IsConsentStep(s) || s == ScreenType::ConsentIntro)
            << "asked for consent again: " << static_cast<int>(s);
    EXPECT_TRUE(Auth::IsLoggedIn());
    EXPECT_EQ(Export(kEmail)["consent_records"].size(), 3u) << "and no answer recorded twice";

    // The details given at sign-up are the start of the player's profile.
    engine::Task<void> shown = Auth::ShowProfile();
    StepUntil([&] { return engine::ObjectPath::FindLoaded("AuthProfilePanel") != nullptr; });
    Idle();
    const std::string face = "AuthProfilePanel/Card/Face/";
    EXPECT_EQ(TextOf(face + "Left/Email/Value"), kEmail);
    EXPECT_EQ(TextOf(face + "Left/DisplayName/Value"), "Kim");
    EXPECT_EQ(TextOf(face + "Right/Gender/Value"), Text("female"));
    // The year is kept (the panel's date label stays empty while no day is chosen).
    const int year = Orv::Authentication::CreateAccountYearDropdown::CurrentYear() - 20;  // the third year
    EXPECT_EQ(Export(kEmail)["profile"].value("birth_year", 0), year);
    Tap(face + "Header/CloseButton");
    world.StepFrames(2);
    EXPECT_TRUE(shown.IsCompleted());
}

TEST_F(AccountsEndToEnd, TheGamesSignUpAndForgotPasswordLinksOpenThisServersPagesInItsLanguage) {
    OpenPanel();
    browser.SetBaseUrl("");
    using Orv::Authentication::LoginEndpoint;
    struct Case {
        std::string toggle;  // the panel's language toggle tapped first
        std::string pageLanguage;
    };
    for (const Case& c : std::vector<Case>{{"EN", "en"}, {"DA", "da"}, {"ES", "es"}}) {
        Tap("AuthLoginPanel/Languages/" + c.toggle);
        for (auto endpoint : {LoginEndpoint::Signup, LoginEndpoint::ForgotPassword}) {
            // The message the game shows first, and its button that opens the browser.
            engine::Task<void> opened = auth().OpenLoginEndpoint(endpoint);
            StepUntil([&] { return Shown() == ScreenType::Message; });
            Settle();
            const int before = engine::Application::OpenedURLCount();
            Tap("AuthLoginPanel/Message/SecondButton");
            ASSERT_EQ(engine::Application::OpenedURLCount(), before + 1);
            StepUntil([&] { return opened.IsCompleted(); });
            Settle();
            const std::string url = engine::Application::LastOpenedURL();
            SCOPED_TRACE(url);
            EXPECT_EQ(url.rfind(platform.BaseUrl() + "/login?action=", 0), 0u);
            const auto page = browser.Get(url);
            EXPECT_EQ(page.status, 200);
            EXPECT_THAT(page.body.substr(0, 100), HasSubstr("<html lang=\"" + c.pageLanguage + "\""));
            EXPECT_THAT(page.body, HasSubstr("<form method=\"post\""));
        }
    }
}

TEST_F(AccountsEndToEnd, AForgottenPasswordIsResetThroughTheMailedLinkOnce) {
    AddUser(kEmail, kPassword);
    // A session of the account open elsewhere (another device), which the reset ends.
    HttpTestClient other(platform.ApiRoot());
    const HttpFields key{{"api-key", platform.ApiKey()}};
    const std::string otherToken =
        other.PostForm("/user/login", {{"email", kEmail}, {"password", kPassword}}, key)
            .Json()
            .value("sessionToken", "");
    ASSERT_FALSE(otherToken.empty());
    OpenPanel();
    TapUntil("AuthLoginPanel/Welcome/LoginButton", ScreenType::Login);
    TapUntil("AuthLoginPanel/Login/ForgotPasswordButton", ScreenType::ForgotPassword);
    Type("AuthLoginPanel/ForgotPassword/Email", kEmail);
    Tap("AuthLoginPanel/ForgotPassword/SendButton");
    StepUntil([&] { return RequestsEndingIn("/user/password/sendResetEmail") == 1; });
    Idle();
    ASSERT_EQ(Shown(), ScreenType::Message);
    std::vector<std::string> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string link = LinkIn(mails[0], "action=reset-password");

    // The browser: the page, then its form sent with the page's cookie and token.
    browser.SetBaseUrl(platform.BaseUrl());
    browser.KeepCookies();
    const auto page = browser.Get(link);
    ASSERT_EQ(page.status, 200) << page.body;
    const std::string newPassword = "Saffron-Rice-8830";
    const auto done = browser.PostForm(
        link, {{"form_token", FormToken(page.body)}, {"password", newPassword}, {"password2", newPassword}});
    EXPECT_EQ(done.status, 200) << done.body;
    EXPECT_EQ(browser.Get(link).status, 404) << "the link works once";
    EXPECT_EQ(
        other.PostForm("/user/loggedIn", {{"sessionToken", otherToken}}, key).Json().value("status", ""),
        "not_logged_in");

    // Back in the game's login screen.
    Tap("AuthLoginPanel/Message/FirstButton");
    Restart();
    EXPECT_EQ(LogInByTyping(kEmail, kPassword).back(), ScreenType::Login);
    EXPECT_FALSE(Auth::IsLoggedIn()) << "the old password fails";
    EXPECT_EQ(TextOf("AuthLoginPanel/Login/Status"), Text("server_status_wrong_password"));
    Restart();
    LogInByTyping(kEmail, newPassword);
    EXPECT_TRUE(Auth::IsLoggedIn()) << TextOf("AuthLoginPanel/Login/Status");
    EXPECT_FALSE(log.Contains(newPassword));
    EXPECT_FALSE(log.Contains(kPassword));
}

TEST_F(AccountsEndToEnd, TheProfileIsEditedSavedAndReadBack) {
    AddUser(kEmail, kPassword);
    OpenPanel();
    LogInByTyping(kEmail, kPassword);
    // (The consent steps of a researcher-made account are not this test's business.)
    ASSERT_TRUE(Auth::IsLoggedIn()) << TextOf("AuthLoginPanel/Login/Status");

    auto P = [](const std::string& path) { return "AuthProfilePanel/Card/Face/" + path; };
    auto value = [&](const std::string& row) { return TextOf(P(row + "/Value")); };
    // The start menu's profile button, above the sign-in panel.
    MenuComponents::Register();
    world.LoadLayout("StartMenu", R"({"objects": [{"name": "StartMenu", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 20}}],
      "children": [{"name": "ProfileButton", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-60, -100],
         "sizeDelta": [80, 60]}},
        {"type": "Image"}, {"type": "Button"}, {"type": "ProfileMenuButton"}]}]}]})",
                     engine::LoadSceneMode::Additive);
    world.StepFrames(2);
    ASSERT_TRUE(Visible("StartMenu/ProfileButton")) << "shown to a signed-in player";
    auto open = [&] {
        Tap("StartMenu/ProfileButton");
        StepUntil([&] {
            auto* panel = engine::ObjectPath::FindLoaded("AuthProfilePanel");
            return panel && panel->GetComponent<engine::ui::CanvasGroup>()->alpha() == 1.0f;
        });
        Idle();
    };
    auto close = [&] {
        Tap(P("Header/CloseButton"));
        world.StepFrames(2);
        EXPECT_EQ(engine::ObjectPath::FindLoaded("AuthProfilePanel"), nullptr);
    };

    open();
    EXPECT_EQ(value("Left/Email"), kEmail);
    Tap(P("EditButton"));
    Type(P("Left/Name/Input"), "Kim");
    Type(P("Left/LastName/Input"), "Larsen");
    Type(P("Left/City/Input"), "Odense");
    Type(P("Left/Postcode/Input"), "5000");
    // Each list starts with "not given"; the platform's built-in choices are the panel's keys.
    Choose(P("Right/Gender/Dropdown"), 2);
    Choose(P("Right/Country/Dropdown"), 4);
    Choose(P("Right/Nationality/Dropdown"), 1);
    Choose(P("Right/Education/Dropdown"), 5);
    Choose(P("Right/Employment/Dropdown"), 2);
    Choose(P("Right/BirthDate/Day"), 5);
    Choose(P("Right/BirthDate/Month"), 3);
    Choose(P("Right/BirthDate/Year"), 2);
    Tap(P("SaveButton"));
    StepUntil([&] { return RequestsEndingIn("/user/profile/update") == 1 && transport->InFlight() == 0; });
    Idle();
    EXPECT_TRUE(Visible(P("EditButton"))) << "saved and back in view mode";
    close();

    // A new panel reads what was saved.
    open();
    EXPECT_EQ(value("Left/Name"), "Kim Larsen");
    EXPECT_EQ(value("Left/City"), "Odense");
    EXPECT_EQ(value("Left/Postcode"), "5000");
    EXPECT_EQ(value("Right/Gender"), Text("female"));
    EXPECT_EQ(value("Right/Country"), Text("country-GB"));
    EXPECT_EQ(value("Right/Nationality"), Text("country-DK"));
    EXPECT_EQ(value("Right/Education"), Text("education-master"));
    EXPECT_EQ(value("Right/Employment"), Text("employment-employed"));
    // Years run from 16 years ago downwards after "not given".
    const int year = Orv::Authentication::CreateAccountYearDropdown::CurrentYear() - 17;
    EXPECT_EQ(value("Right/BirthDate"), "5/3/" + std::to_string(year));
    close();

    const nlohmann::json profile = Export(kEmail).value("profile", nlohmann::json::object());
    EXPECT_EQ(profile.value("first_name", ""), "Kim") << profile.dump(2);
    EXPECT_EQ(profile.value("last_name", ""), "Larsen");
    EXPECT_EQ(profile.value("city", ""), "Odense");
    EXPECT_EQ(profile.value("postcode", ""), "5000");
    EXPECT_EQ(profile.value("gender", ""), "female");
    EXPECT_EQ(profile.value("country", ""), "country-GB");
    EXPECT_EQ(profile.value("nationality", ""), "country-DK");
    EXPECT_EQ(profile.value("education", ""), "education-master");
    EXPECT_EQ(profile.value("employment", ""), "employment-employed");
    EXPECT_EQ(profile.value("birth_day", 0), 5);
    EXPECT_EQ(profile.value("birth_month", 0), 3);
    EXPECT_EQ(profile.value("birth_year", 0), year);
    EXPECT_FALSE(platform.Log().find("Odense") != std::string::npos) << "no profile value in the log";
}

}  // namespace
}  // namespace accounts_test
