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
#include "engine/scene/SceneManager.h"
#include "kitchen/level/PageAddressReader.h"
#include "telemetry/QEventManager.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace {

namespace fs = std::filesystem;
using velmora::GameStartup;
using velmora::StartupConfiguration;
using Types = std::vector<std::string>;
using Orv::Authentication::Auth;
using Orv::Authentication::ScreenType;

velmora::LaunchOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "velmora");
    return velmora::LaunchOptions::Parse(static_cast<int>(args.size()), args.data());
}

TEST(SignInChoice, TheSettingsTypesChooseTheFirstSceneUnlessTheRunSaysOtherwise) {
    struct Case {
        Types settings;
        std::optional<std::string> signin;
        std::optional<std::string> scene;  // asked for
        std::string first;
        Types types;
    };
    const std::string signIn = GameStartup::kSignInScene, menu = GameStartup::kStartMenuScene;
    for (const auto& c : std::vector<Case>{
             // The packaged settings: the panel, without the panel-worker type of a later build.
             {{"wp", "anon", "mturk_token"}, {}, {}, signIn, {"wp"}},
             {{"anon", "wp"}, {}, {}, signIn, {"wp"}},
             {{"anon", "mturk_token"}, {}, {}, signIn, {"anon"}},
             // No sign-in types: today's direct start, the rows naming the settings' kind.
             {{}, {}, {}, menu, {}},
             {{"mturk_token"}, {}, {}, menu, {"mturk_token"}},
             {{"wp", "anon", "mturk_token"}, "none", {}, menu, {"wp", "anon"}},
             {{}, "wp", {}, signIn, {"wp"}},
             {{"wp", "anon"}, "anon", {}, signIn, {"anon"}},
             // A scene asked for starts there without a sign-in.
             {{"wp", "anon"}, {}, "Gallery", "Gallery", {"wp", "anon"}},
             {{"wp"}, "none", "Gallery", "Gallery", {"wp"}},
         }) {
        StartupConfiguration configuration;
        configuration.signin = c.signin;
        if (c.scene) {
            configuration.scene = *c.scene;
            configuration.sceneGiven = true;
        }
        const auto plan = GameStartup::PlanSignIn(c.settings, configuration);
        const std::string label = ::testing::PrintToString(c.settings) + " --signin " +
                                  c.signin.value_or("-") + " --scene " + c.scene.value_or("-");
        EXPECT_EQ(plan.firstScene, c.first) << label;
        EXPECT_EQ(plan.authTypes, c.types) << label;
    }
}

TEST(SignInChoice, TheCommandLineTakesOneKnownSignInNamingABadOne) {
    EXPECT_EQ(Parse({"--signin", "wp"}).startup.signin, "wp");
    EXPECT_EQ(Parse({"--signin=anon"}).startup.signin, "anon");
    EXPECT_EQ(Parse({"--signin", "none", "--scene", "Gallery"}).startup.signin, "none");
    EXPECT_FALSE(Parse({}).startup.signin);
    EXPECT_FALSE(Parse({}).startup.sceneGiven);
    EXPECT_TRUE(Parse({"--scene", "StartMenuScene"}).startup.sceneGiven);

    struct Case {
        std::vector<const char*> args;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{
             {{"--signin", "wp", "--signin", "none"}, "--signin is given more than once: give it once"},
             {{"--signin=anon", "--signin=anon"}, "--signin is given more than once: give it once"},
             {{"--signin", "mturk_token"}, "--signin needs wp, anon or none, not \"mturk_token\""},
             {{"--signin", "WP"}, "--signin needs wp, anon or none, not \"WP\""},
             {{"--signin="}, "--signin needs wp, anon or none, not \"\""},
             {{"--signin"}, "--signin needs a value (see --help)"},
             {{"--scene", "Gallery", "--signin", "wp"},
              "--scene Gallery and --signin wp: a sign-in goes on to the start menu; leave one out"},
         }) {
        try {
            Parse(c.args);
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
        if (!packaged) throw std::runtime_error("VELMORA_RESOURCES is not set");
        const fs::path resources = root / "resources";
        for (const auto& entry : fs::directory_iterator(packaged)) {
            const auto name = entry.path().filename();
            if (name != "Orv" && name != "Auth") fs::create_directory_symlink(entry.path(), resources / name);
        }
        fs::copy_file(fs::path(packaged) / "Orv" / "TrelisSettings.json",
                      resources / "Orv" / "TrelisSettings.json");
        QEventManager::instance().RemoveAllListeners();
    }
    ~SignInStartTest() override {
        engine::SceneManager::Reset();
        QEventManager::instance().RemoveAllListeners();
        Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::nullopt);
    }

    // Configure's choice, then the rest of the start-up as the app does it.
    std::string Start(const Types& settings, std::optional<std::string> signin) {
        WriteSettings(settings);
        StartupConfiguration configuration;
        configuration.signin = std::move(signin);
        const std::string first = GameStartup::ChooseFirstScene(configuration);
        GameStartup::RegisterComponents();
        GameStartup::CreatePersistentSingletons(std::nullopt);
        GameStartup::LoadFirstScene(first);
        return first;
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    static bool PanelOpen() {
        Auth* a = Auth::Instance();
        return a && a->gameObject()->activeSelf();
    }
};

TEST_F(SignInStartTest, TheSignInSceneOpensThePanelAndGoesToTheStartMenuOnceItCloses) {
    EXPECT_EQ(Start({"wp", "anon", "mturk_token"}, std::nullopt), GameStartup::kSignInScene);
    StepUntil([this] { return Auth::Instance() && Shown() == ScreenType::Welcome; });
    Settle();
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene);
    EXPECT_EQ(RequestsTo("/gameVersion/sunset"), 1u);
    EXPECT_EQ(Orv::Core::GetAuthTypes(), Types{"wp"});
    EXPECT_EQ(Auth::loginSceneID, 0) << "the sign-in scene is the one a logout returns to";
    EXPECT_EQ(RequestsTo("/user/anonLogin"), 0u);
    world.StepSeconds(2.0);
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene) << "nobody signed in yet";

    // The login view's last step once the player's account is accepted.
    Store(SignedIn());
    server.Script("/user/email/hasConfirmed", R"({"confirmed": true, "hasTimeLeft": true})");
    auto entered = auth().ShowValidateEmailAndOpenGame();
    StepUntil([] { return ActiveScene() == GameStartup::kStartMenuScene; });
    Finish(entered);
    EXPECT_FALSE(PanelOpen());
    EXPECT_NE(engine::ObjectPath::FindLoaded("Start Menu/Main Menu/Home/Play Button"), nullptr);

    // Logging out of the game comes back here and signs in again.
    Auth::LogoutFromGame();
    StepUntil([this] { return RequestsTo("/user/logout") == 1; });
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
    EXPECT_EQ(MessageText().rfind(Text("InternalError"), 0), 0u) << MessageText();
    EXPECT_EQ(TextOf("AuthLoginPanel/Message/FirstButton/Label"), Text("RetryButton"));
    EXPECT_FALSE(Visible("AuthLoginPanel/Message/SecondButton"));
    EXPECT_EQ(ActiveScene(), GameStartup::kSignInScene);
    EXPECT_EQ(Auth::loginSceneID, 0);

    server.Script("/user/anonLogin", R"({"status": "success", "sessionToken": "anon-9", "userId": 12})");
    Tap("AuthLoginPanel/Message/FirstButton");
    StepUntil([] { return ActiveScene() == GameStartup::kStartMenuScene; });
    Settle();
    EXPECT_EQ(RequestsTo("/user/anonLogin"), 2u);
    EXPECT_EQ(RequestsTo("/gameVersion/sunset"), 0u) << "the anonymous path opens no sign-in screens";
    EXPECT_EQ(Auth::session().authType, "anon");
    EXPECT_EQ(Auth::session().userId, 12);
    EXPECT_EQ(Orv::Core::GetAuthTypes(), Types{"anon"});
    EXPECT_FALSE(PanelOpen());
}

TEST_F(SignInStartTest, WithoutASignInTheStartMenuComesFirstAndNothingIsAsked) {
    for (const auto& [settings, signin] : std::vector<std::pair<Types, std::optional<std::string>>>{
             {{"wp", "anon", "mturk_token"}, "none"}, {{}, std::nullopt}}) {
        EXPECT_EQ(Start(settings, signin), GameStartup::kStartMenuScene);
        world.StepSeconds(1.0);
        EXPECT_EQ(ActiveScene(), GameStartup::kStartMenuScene);
        engine::SceneManager::Reset();
    }
    EXPECT_EQ(RequestsTo("/user/anonLogin") + RequestsTo("/gameVersion/sunset"), 0u);
}

}  // namespace
