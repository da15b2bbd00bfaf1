// How a run signs in before the start menu: the settings' sign-in types or --signin choose the
// first scene, and the sign-in scene goes on to the start menu once the player is signed in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "app/LaunchOptions.h"
#include "core/Core.h"
#include "engine/platform/LaterResources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "kitchen/level/PageAddressReader.h"
#include "kitchen/level/PullUrlParameters.h"
#include "telemetry/QEventManager.h"
#include "tests/accounts/PanelWorkerLayout.h"

namespace {

namespace fs = std::filesystem;
using velmora::GameStartup;
using velmora::StartupConfiguration;
using Types = std::vector<std::string>;
using Orv::Authentication::Auth;
using Orv::Authentication::ScreenType;

// Checks how a start-up picks its first scene and gets a player signed in before the start menu.
// The plain tests feed the planner and the command-line parser tables of cases. The fixture tests
// write settings, choose the scene, set up components and singletons, load the scene and then step
// the world until the expected scene or screen appears, with scripted replies and request counts
// as evidence. Sign-in, scene and event state is process-wide, so the fixture's destructor takes
// back what a start leaves behind. Parse puts a program name in front, as the parser expects in
// argv.
velmora::LaunchOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "velmora");
    return velmora::LaunchOptions::Parse(static_cast<int>(args.size()), args.data());
}

TEST(SignInChoice, TheSettingsTypesChooseTheFirstSceneUnlessTheRunSaysOtherwise) {
    // An empty signin means the flag was not given, which is not the same as "none": settings of
    // {mturk_token} alone start at the sign-in scene, but with "none" they start at the menu.
    struct Case {
        Types settings;
        std::optional<std::string> signin;
        std::optional<std::string> scene;  // asked for
        std::string first;
        // The plan carries types even when nobody signs in: {wp, anon, mturk_token} with "none"
        // starts at the menu and still yields {wp, anon}.
        Types types;
    };
    const std::string signIn = GameStartup::kSignInScene, menu = GameStartup::kStartMenuScene;
    // The flag replaces the settings' types instead of filtering them: {mturk_token} with "anon"
    // gives {anon}, although the settings never name it. The command line's "mturk" turns into the
    // settings' word "mturk_token".
    for (const auto& c : std::vector<Case>{
             // The packaged settings: the panel for accounts wins over the panel-worker screen.
             {{"wp", "anon", "mturk_token"}, {}, {}, signIn, {"wp"}},
             {{"anon", "wp"}, {}, {}, signIn, {"wp"}},
             // A panel-worker configuration: the panel on its panel-worker screen.
             {{"anon", "mturk_token"}, {}, {}, signIn, {"mturk_token"}},
             {{"mturk_token"}, {}, {}, signIn, {"mturk_token"}},
             {{"wp", "anon"}, "mturk", {}, signIn, {"mturk_token"}},
             {{"mturk_token"}, "anon", {}, signIn, {"anon"}},
             // No sign-in types: today's direct start, the rows naming the settings' kind.
             {{}, {}, {}, menu, {}},
             {{"mturk_token"}, "none", {}, menu, {"mturk_token"}},
             {{"wp", "anon", "mturk_token"}, "none", {}, menu, {"wp", "anon"}},
             {{}, "wp", {}, signIn, {"wp"}},
             {{"wp", "anon"}, "anon", {}, signIn, {"anon"}},
             // A scene asked for starts there without a sign-in.
             {{"wp", "anon"}, {}, "Gallery", "Gallery", {"wp", "anon"}},
             {{"wp"}, "none", "Gallery", "Gallery", {"wp"}},
         }) {
        StartupConfiguration configuration;
        configuration.signin = c.signin;
        // The scene's name and the flag that it was asked for are separate fields, so a row with a
        // scene has to set both.
        if (c.scene) {
            configuration.scene = *c.scene;
            configuration.sceneGiven = true;
        }
        const auto plan = GameStartup::PlanSignIn(c.settings, configuration);
        // Many rows expect the same scene, so a failure is told apart by its inputs; "-" stands
        // for a flag that was not given.
        const std::string label = ::testing::PrintToString(c.settings) + " --signin " +
                                  c.signin.value_or("-") + " --scene " + c.scene.value_or("-");
        EXPECT_EQ(plan.firstScene, c.first) << label;
        EXPECT_EQ(plan.authTypes, c.types) << label;
    }
}

TEST(SignInChoice, TheCommandLineTakesOneKnownSignInNamingABadOne) {
    EXPECT_EQ(Parse({"--signin", "wp"}).startup.signin, "wp");
    EXPECT_EQ(Parse({"--signin=anon"}).startup.signin, "anon");
    // The parser keeps the word as typed; "mturk" becomes "mturk_token" only when the sign-in is
    // planned.
    EXPECT_EQ(Parse({"--signin", "mturk"}).startup.signin, "mturk");
    EXPECT_TRUE(Parse({"--pid-login"}).startup.launchParameterLogin);
    EXPECT_FALSE(Parse({}).startup.launchParameterLogin);
    // "none" goes together with a scene because no sign-in follows that would lead to the start
    // menu; "wp" with a scene is refused below.
    EXPECT_EQ(Parse({"--signin", "none", "--scene", "Gallery"}).startup.signin, "none");
    EXPECT_FALSE(Parse({}).startup.signin);
    EXPECT_FALSE(Parse({}).startup.sceneGiven);
    // The flag records that a scene was named, whichever it is, so naming the start menu sets it
    // too.
    EXPECT_TRUE(Parse({"--scene", "StartMenuScene"}).startup.sceneGiven);

    // A repeated flag is refused even if both values agree, case matters ("WP" fails), and the
    // settings' own word "mturk_token" is not a command-line value. "--signin=" has an empty value
    // and "--signin" has none, which are two different messages.
    struct Case {
        std::vector<const char*> args;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{
             {{"--signin", "wp", "--signin", "none"}, "--signin is given more than once: give it once"},
             {{"--signin=anon", "--signin=anon"}, "--signin is given more than once: give it once"},
             {{"--signin", "mturk_token"}, "--signin needs wp, anon, mturk or none, not \"mturk_token\""},
             {{"--signin", "WP"}, "--signin needs wp, anon, mturk or none, not \"WP\""},
             {{"--signin="}, "--signin needs wp, anon, mturk or none, not \"\""},
             {{"--pid-login", "--pid-login"}, "--pid-login is given more than once: give it once"},
             {{"--signin"}, "--signin needs a value (see --help)"},
             {{"--scene", "Gallery", "--signin", "wp"},
              "--scene Gallery and --signin wp: a sign-in goes on to the start menu; leave one out"},
         }) {
        try {
            Parse(c.args);
            // Recorded without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The game as the app starts it, with the sign-in panel of the accounts tests packaged next to the
// game's own scenes and a scripted platform behind a recording transport.
class SignInStartTest : public accounts_test::AuthPanelTest {
protected:
    SignInStartTest() {
        const char* packaged = std::getenv("VELMORA_RESOURCES");
        // A throw fails the test before its body runs; a fatal ASSERT cannot be used in a
        // constructor.
        if (!packaged) throw std::runtime_error("VELMORA_RESOURCES is not set");
        const fs::path resources = root / "resources";
        for (const auto& entry : fs::directory_iterator(packaged)) {
            const auto name = entry.path().filename();
            // "Orv" and "Auth" are left out because the accounts fixture has its own; making a
            // link under a name that already exists would throw.
            if (name != "Orv" && name != "Auth") fs::create_directory_symlink(entry.path(), resources / name);
        }
        // A copy and not a link: a write to this path stays in the test's folder, where a write
        // through a link would reach the packaged file. Without an overwrite option copy_file
        // throws if the target exists, so the base fixture must not have put one there.
        fs::copy_file(fs::path(packaged) / "Orv" / "TrelisSettings.json",
                      resources / "Orv" / "TrelisSettings.json");
        QEventManager::instance().RemoveAllListeners();
    }
    // Runs before the base fixture's destructor, so the scenes are torn down while the scripted
    // server and the folders still exist. The login binding and the configured query would
    // otherwise carry over into the next test's start.
    ~SignInStartTest() override {
        GameStartup::BindLaunchParameterLogin(false);
        engine::SceneManager::Reset();
        QEventManager::instance().RemoveAllListeners();
        Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::nullopt);
    }

    // Configure's choice, then the rest of the start-up as the app does it.
    std::string Start(const Types& settings, std::optional<std::string> signin) {
        // The settings come first, because the configuration passed to ChooseFirstScene holds only
        // the flag and not the settings' types.
        WriteSettings(settings);
        StartupConfiguration configuration;
        configuration.signin = std::move(signin);
        const std::string first = GameStartup::ChooseFirstScene(configuration);
        GameStartup::RegisterComponents();
        GameStartup::CreatePersistentSingletons(std::nullopt);
        // The scene is loaded last, so its objects start with the components registered and the
        // singletons in place.
        GameStartup::LoadFirstScene(first);
        // This is the scene chosen, not the one now active; tests compare the active one
        // separately.
        return first;
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    // An instance alone does not count as open: its object must also be active.
    static bool PanelOpen() {
        Auth* a = Auth::Instance();
        return a && a->gameObject()->activeSelf();
    }
};

TEST_F(SignInStartTest, TheSignInSceneOpensThePanelAndGoesToTheStartMenuOnceItCloses) {
    EXPECT_EQ(Start({"wp", "anon", "mturk_token"}, std::nullopt), GameStartup::kSignInScene);
    // The order of the condition matters: the screen is asked for only once there is an instance.
    StepUntil([this] { return Auth::Instance() && Shown() == ScreenType::Welcome; });
    Settle();
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene);
    EXPECT_EQ(RequestsTo("/gameVersion/sunset"), 1u);
    EXPECT_EQ(Orv::Core::GetAuthTypes(), Types{"wp"});
    EXPECT_EQ(Auth::loginSceneID, 0) << "the sign-in scene is the one a logout returns to";
    EXPECT_EQ(RequestsTo("/user/anonLogin"), 0u);
    // Leaving the scene has to depend on the sign-in, not on time passing with the welcome screen
    // up.
    world.StepSeconds(2.0);
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene) << "nobody signed in yet";

    // The login view's last step once the player's account is accepted.
    Store(SignedIn());
    server.Script("/user/email/hasConfirmed", R"({"confirmed": true, "hasTimeLeft": true})");
    // The step is still running when the call returns. Stepping brings up the start menu, and
    // Finish then takes the step to its end before the panel is checked.
    auto entered = auth().ShowValidateEmailAndOpenGame();
    StepUntil([] { return ActiveScene() == GameStartup::kStartMenuScene; });
    Finish(entered);
    EXPECT_FALSE(PanelOpen());
    // The active scene's name would not show that its content is there, so one of its buttons is
    // looked up by path.
    EXPECT_NE(engine::ObjectPath::FindLoaded("Start Menu/Main Menu/Home/Play Button"), nullptr);

    // Logging out of the game comes back here and signs in again.
    Auth::LogoutFromGame();
    StepUntil([this] { return RequestsTo("/user/logout") == 1; });
    // Both halves are needed, since the scene's name alone does not tell that the panel is up
    // again with its notice.
    StepUntil([] { return ActiveScene() == GameStartup::kSignInScene && PanelOpen(); });
    Settle();
    EXPECT_EQ(MessageText(), Text("LoggedOutOfGame"));
    Tap("AuthLoginPanel/Message/FirstButton");
    // Closing the notice goes on with the start-up (the retirement check asks the server first).
    StepUntil([this] { return Shown() == ScreenType::Welcome; });
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene);
}

TEST_F(SignInStartTest, TheAnonymousPathShowsAFailureAndGoesToTheStartMenuWhenARetrySucceeds) {
    server.Script("/user/anonLogin", "<html>down</html>", 502);
    EXPECT_EQ(Start({"wp", "anon", "mturk_token"}, "anon"), GameStartup::kSignInScene);
    StepUntil([this] { return Auth::Instance() && PanelOpen() && Shown() == ScreenType::Message; });
    Settle();
    // Finding the text at position 0 is a starts-with test, so details after it may vary.
    EXPECT_EQ(MessageText().rfind(Text("InternalError"), 0), 0u) << MessageText();
    EXPECT_EQ(TextOf("AuthLoginPanel/Message/FirstButton/Label"), Text("RetryButton"));
    // With no second button, retrying is the only choice offered.
    EXPECT_FALSE(Visible("AuthLoginPanel/Message/SecondButton"));
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene);
    EXPECT_EQ(Auth::loginSceneID, 0);

    // Scripted before the tap so that the retry meets it; the count of 2 below is the failed
    // request plus this one.
    server.Script("/user/anonLogin", R"({"status": "success", "sessionToken": "anon-9", "userId": 12})");
    Tap("AuthLoginPanel/Message/FirstButton");
    StepUntil([] { return ActiveScene() == GameStartup::kStartMenuScene; });
    Settle();
    EXPECT_EQ(RequestsTo("/user/anonLogin"), 2u);
    EXPECT_EQ(RequestsTo("/gameVersion/sunset"), 0u) << "the anonymous path opens no sign-in screens";
    EXPECT_EQ(Auth::session().authType, "anon");
    // 12 is the userId of the scripted reply, so the session was filled from the retry's answer.
    EXPECT_EQ(Auth::session().userId, 12);
    EXPECT_EQ(Orv::Core::GetAuthTypes(), Types{"anon"});
    EXPECT_FALSE(PanelOpen());
}

// The start menu's pictures may still be on their way (the browser's second package): a finished
// sign-in waits for them, asking for them once, then goes on.
TEST_F(SignInStartTest, AFinishedSignInWaitsForLaterResourcesBeforeTheStartMenu) {
    int asked = 0;
    // The callback refers to a local counter, so it must not run after this test has returned.
    engine::LaterResources::Expect([&] { ++asked; });
    server.Script("/user/anonLogin", R"({"status": "success", "sessionToken": "anon-9", "userId": 12})");
    EXPECT_EQ(Start({"wp", "anon", "mturk_token"}, "anon"), GameStartup::kSignInScene);
    // Waits for the session and not for the scene: from here on the sign-in is done and only the
    // resources hold back the start menu.
    StepUntil([] { return Auth::session().authType == "anon"; });
    world.StepSeconds(2.0);
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene);
    // The scene is stepped for two seconds while it waits, so a count of 1 shows that the request
    // is not repeated with each step.
    EXPECT_EQ(asked, 1);
    engine::LaterResources::Arrived();
    StepUntil([] { return ActiveScene() == GameStartup::kStartMenuScene; });
    EXPECT_EQ(asked, 1);
    engine::LaterResources::ResetForTests();
}

TEST_F(SignInStartTest, WithoutASignInTheStartMenuComesFirstAndNothingIsAsked) {
    // Two ways to have no sign-in: the flag overrules three configured types, or the settings name
    // none and no flag is given.
    for (const auto& [settings, signin] : std::vector<std::pair<Types, std::optional<std::string>>>{
             {{"wp", "anon", "mturk_token"}, "none"}, {{}, std::nullopt}}) {
        EXPECT_EQ(Start(settings, signin), GameStartup::kStartMenuScene);
        world.StepSeconds(1.0);
        EXPECT_EQ(ActiveScene(), GameStartup::kStartMenuScene);
        // Without this, the start menu of the first pass would still be active and could satisfy
        // the second pass's check by itself.
        engine::SceneManager::Reset();
    }
    // The counts cover both passes and cannot be negative, so a sum of 0 means that neither
    // request was sent.
    EXPECT_EQ(RequestsTo("/user/anonLogin") + RequestsTo("/gameVersion/sunset"), 0u);
}

// A panel-worker build: the worker id typed on the panel's screen, or the "pid" of the launch
// parameters when the build binds the launch-parameter login.
class PanelWorkerStartTest : public SignInStartTest {
protected:
    PanelWorkerStartTest() {
        accounts_test::UsePanelWithWorkerScreen(root / "resources");
        // The default for these tests is a login that succeeds; a test that needs a failure
        // scripts another reply afterwards.
        server.Script("/user/mturkLogin", R"({"status": "success", "mturkUser": {"ID": 0, "token": "x"}})");
    }
    // Goes through Configure and reads the scene back from FirstScene, so the query and the login
    // binding take effect too. No signin is set: the {mturk_token} settings alone lead to the
    // sign-in scene.
    void StartWorker(std::optional<std::string> query, bool bind) {
        WriteSettings({"mturk_token"});
        StartupConfiguration configuration;
        configuration.query = std::move(query);
        configuration.launchParameterLogin = bind;
        configuration.platform = server.BaseUrl();
        GameStartup::Configure(configuration);
        GameStartup::RegisterComponents();
        GameStartup::CreatePersistentSingletons(std::nullopt);
        GameStartup::LoadFirstScene(GameStartup::FirstScene());
    }
    std::string WorkerStatus() { return TextOf("AuthLoginPanel/MTurk/Status"); }
    using Fake = accounts_test::FakeConsentForm;
};

TEST_F(PanelWorkerStartTest, TheScreenSignsInATypedWorkerIdThenTheStartMenuFollows) {
    StartWorker(std::nullopt, false);
    StepUntil([this] { return Auth::Instance() && Shown() == ScreenType::MTurk; });
    Settle();
    // The spaces are part of the check: " W-55 " has to arrive as "W-55" both in the request and
    // in the kept token, so it is trimmed before it is sent.
    Object("AuthLoginPanel/MTurk/WorkerId")
        .GetComponent<engine::ui::InputField>()
        ->SetTextWithoutNotify(" W-55 ");
    Tap("AuthLoginPanel/MTurk/LoginButton");
    StepUntil([] { return ActiveScene() == GameStartup::kStartMenuScene; });
    // The whole list is compared, so a second consent form fails the test just as a missing one
    // does.
    EXPECT_EQ(Fake::calls, (std::vector<std::pair<int, bool>>{{42, true}}));
    // The login has to be the last request received, so nothing may be sent after it.
    EXPECT_EQ(server.Last().body, "mturkToken=W-55");
    EXPECT_EQ(Auth::GetMTurkToken(), "W-55");
    // The signed-in type reads "mturk", while the settings spell it "mturk_token".
    EXPECT_EQ(Auth::GetAuthType(), "mturk");
}

TEST_F(PanelWorkerStartTest, ABoundLaunchParameterLoginGoesStraightToConsentAndTheStartMenu) {
    // The pid is found by name, whatever parameter stands before it.
    StartWorker("m=165&pid=4711", true);
    StepUntil([] { return ActiveScene() == GameStartup::kStartMenuScene; });
    EXPECT_EQ(RequestsTo("/user/mturkLogin"), 1u);
    EXPECT_EQ(RequestsTo("/gameVersion/sunset"), 0u) << "no sign-in screen opened";
    EXPECT_EQ(Fake::calls, (std::vector<std::pair<int, bool>>{{42, true}}));
    // After a login that succeeds the prefixed id is kept: "OSTREL" and "4711". A failed one keeps
    // the bare pid.
    EXPECT_EQ(Auth::GetMTurkToken(), "OSTREL4711");
    EXPECT_FALSE(PanelOpen());
}

TEST_F(PanelWorkerStartTest, ADeclinedConsentAfterTheLaunchParameterLoginLeavesTheWorkerScreen) {
    // Set before the start, because the bound login runs on its own once the world is stepped.
    Fake::outcome = Fake::Outcome::Decline;
    StartWorker("pid=4711", true);
    StepUntil([this] { return Auth::Instance() && Shown() == ScreenType::MTurk; });
    Settle();
    EXPECT_EQ(WorkerStatus(), Text("ChosenToDecline"));
    EXPECT_EQ(Object("AuthLoginPanel/MTurk/Status").GetComponent<engine::ui::Text>()->color,
              (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene);
    // The login went out before the consent was declined, and the decline does not lead to a
    // second try.
    EXPECT_EQ(RequestsTo("/user/mturkLogin"), 1u);
}

TEST_F(PanelWorkerStartTest, AnUnusablePidSendsNothingAndLeavesTheWorkerScreen) {
    // The pid is there but empty: its value ends at the "&", and "m=165" must not be taken for it.
    StartWorker("pid=&m=165", true);
    StepUntil([this] { return Auth::Instance() && Shown() == ScreenType::MTurk; });
    Settle();
    // The unusable pid is not reported on the screen either.
    EXPECT_EQ(WorkerStatus(), "");
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene);
    EXPECT_EQ(RequestsTo("/user/mturkLogin"), 0u);
    EXPECT_TRUE(Fake::calls.empty());
}

TEST_F(PanelWorkerStartTest, TheLaunchParameterLoginOnlyLogsAFailureAndKeepsTheUnprefixedId) {
    // Left unbound, so that the direct Login calls below are the only ones that send a request.
    StartWorker(std::nullopt, false);
    auto* parameters = Game::Scripts::V2::PullUrlParameters::Instance();
    server.Script("/user/mturkLogin", "<html>down</html>", 502);
    auto failed = parameters->Login("4711");
    Finish(failed);
    // Fatal on purpose: with no login received, the loop below would check nothing and still pass.
    ASSERT_EQ(RequestsTo("/user/mturkLogin"), 1u);
    for (const auto& r : server.Received())
        if (r.path == "/user/mturkLogin") {
            EXPECT_EQ(r.body, "mturkToken=OSTREL4711");
        }
    // Sent with the prefix but kept without it, as the login failed.
    EXPECT_EQ(Auth::GetMTurkToken(), "4711");
    EXPECT_TRUE(log.Contains("Something wrong :("));

    // An id that could break a request or a log line is not used at all.
    const std::size_t sent = RequestsTo("/user/mturkLogin");
    auto refused = parameters->Login("47\n11");
    Finish(refused);
    EXPECT_EQ(RequestsTo("/user/mturkLogin"), sent);
    EXPECT_EQ(Auth::GetMTurkToken(), "4711");
    // The line feed is byte 0x0a and is logged as the four characters \x0a, so the entry stays on
    // one line.
    EXPECT_TRUE(log.Contains("\"47\\x0a11\" cannot be used"));
}

}  // namespace
