// The scenes that start without a sign-in screen (the anonymous sign-in) or show the session
// after one (the stub), loaded from their packaged layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "accounts/GameStub.h"
#include "core/SettingsLoader.h"
#include "engine/scene/SceneManager.h"
#include "research_client/TrelisSettings.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {
namespace {

using Orv::Authentication::GameStub;

// Runs packaged scenes against a scripted server inside the test's own resource folder. The
// anonymous scene is followed from loading to the request and on to the start menu, which is
// replaced by a scene holding a single marker object, so arriving there means finding that marker.
// Whether a request is made at all depends on a settings file that each of those tests writes
// before loading the scene. The stub is tested by calling its countdown and validation handlers
// directly, which avoids waiting for real seconds.
class StartScenesTest : public AuthPanelTest {
public:
    StartScenesTest() {
        const auto scenes = root / "resources" / "scenes";
        std::filesystem::create_directories(scenes);
        const auto packaged = std::filesystem::path(VELMORA_SOURCE_DIR) / "resources" / "scenes";
        // copy_file refuses to overwrite by default, so this needs a root without these scenes in
        // it.
        for (const char* name : {"AnonLoginScene.json", "GameStub.json"})
            std::filesystem::copy_file(packaged / name, scenes / name);
        std::ofstream(scenes / "StartMenuScene.json") << R"({"objects": [{"name": "Menu Marker"}]})";
        // The default answer is a success; a test that wants a failure scripts the same path again
        // before loading the scene.
        server.Script("/user/anonLogin", R"({"status": "success", "sessionToken": "anon-1", "userId": 9})");
    }
    // The loader keeps its settings beyond a single test, so they are dropped here to keep one
    // test's flag out of the next.
    ~StartScenesTest() override { Orv::SettingsLoader<Orv::Trelis::TrelisSettings>::Reset(); }

    // Must be called before the scene loads. The file is written first and the loader reset
    // second, so the next read picks up the new flag and not settings loaded earlier.
    void ResearchData(bool disabled) {
        std::ofstream(root / "resources" / "Orv" / "TrelisSettings.json")
            << nlohmann::json{{"trelisVersion", "2.0"}, {"trelisDisabled", disabled}}.dump();
        Orv::SettingsLoader<Orv::Trelis::TrelisSettings>::Reset();
    }
    static bool InStartMenu() { return engine::ObjectPath::FindLoaded("Menu Marker") != nullptr; }
};

TEST_F(StartScenesTest, AnonymousSceneSignsInThenLoadsItsScene) {
    ResearchData(false);
    engine::SceneManager::LoadScene("AnonLoginScene");
    StepUntil(InStartMenu);
    EXPECT_EQ(RequestsTo("/user/anonLogin"), 1u);
    EXPECT_EQ(Auth::AnonToken, "anon-1");
}

TEST_F(StartScenesTest, AnonymousSceneWithResearchDataDisabledMovesOnWithoutARequest) {
    ResearchData(true);
    engine::SceneManager::LoadScene("AnonLoginScene");
    // With no answer to wait for, two frames are enough to move on.
    world.StepFrames(2);
    EXPECT_TRUE(InStartMenu());
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(StartScenesTest, AnonymousSceneStaysAndTurnsItsSignWhenTheSignInFails) {
    ResearchData(false);
    server.Script("/user/anonLogin", "Internal Server Error", 500);
    engine::SceneManager::LoadScene("AnonLoginScene");
    // A failure changes no scene, so the log line is the signal to wait for; the ten frames after
    // it would reveal a late move to the menu.
    StepUntil([&] { return log.Contains("The anonymous sign-in failed"); });
    world.StepFrames(10);
    EXPECT_FALSE(InStartMenu());
    const float turned = Object("Anonymous Sign In/Spinner").transform()->localRotation();
    world.StepFrames(5);
    // The sign turns by -1 per frame, so five frames take 5 off the angle, and it keeps turning
    // after the failure.
    EXPECT_FLOAT_EQ(Object("Anonymous Sign In/Spinner").transform()->localRotation(), turned - 5.0f);
}

TEST_F(StartScenesTest, StubShowsSessionValidatedForExactlyOneCountdownSecond) {
    engine::SceneManager::LoadScene("GameStub");
    world.StepFrames(1);
    GameStub& stub = *Object("Game Stub").GetComponent<GameStub>();
    const std::string head = "You are logged in!\nGame: Velmora\nVersion: 0.1.0\n";
    const auto remaining = [](int s) {
        return "Time remaining until next session validation: " + std::to_string(s) + " seconds\n";
    };
    // Start validated at once (no stored token: nothing to ask) and began the countdown.
    EXPECT_EQ(TextOf("Game Stub/Card/Face/Text"), head + remaining(10) + "Session validated!\n");
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);

    stub.OnTimeRemainingUntilNextSessionValidation(9);
    EXPECT_EQ(TextOf("Game Stub/Card/Face/Text"), head + remaining(9));
    stub.OnTimeRemainingUntilNextSessionValidation(8);
    EXPECT_EQ(TextOf("Game Stub/Card/Face/Text"), head + remaining(8));
    // Validation adds its line at once and leaves the number at 8. The next countdown call, 10,
    // keeps the line, and the one after it, 9, removes it: that is the single second it stays.
    stub.OnSessionValidated();
    EXPECT_EQ(TextOf("Game Stub/Card/Face/Text"), head + remaining(8) + "Session validated!\n");
    stub.OnTimeRemainingUntilNextSessionValidation(10);
    EXPECT_EQ(TextOf("Game Stub/Card/Face/Text"), head + remaining(10) + "Session validated!\n");
    stub.OnTimeRemainingUntilNextSessionValidation(9);
    EXPECT_EQ(TextOf("Game Stub/Card/Face/Text"), head + remaining(9));
}

}  // namespace
}  // namespace accounts_test
