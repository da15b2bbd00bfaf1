// The velmora command line, a study-content file given by path, and the start-up through the start
// menu into the kitchen and back with the kitchen's options panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ButtonPresser.h"
#include "app/GameStartup.h"
#include "app/LaunchOptions.h"
#include "core/ServiceConfiguration.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/platform/Resources.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kitchen/level/ContentError.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PageAddressReader.h"
#include "localization/Localization.h"
#include "telemetry/QEventManager.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using velmora::GameStartup;
using velmora::LaunchOptions;

// Follows the start-up in growing steps: arguments are parsed into options, the start-up part of
// these configures the game, a content file can replace the packaged modules, and at last the game
// is created, loaded and clicked through. This helper puts the program name in front, so the
// parser sees the arguments as main would receive them. The order matters in the later tests:
// configuration comes before the persistent singletons, and these before the first scene. Much of
// the state touched is shared by the whole process, such as the configured query and the key-value
// store, so the fixtures set it up and clear it.
LaunchOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "velmora");
    return LaunchOptions::Parse(static_cast<int>(args.size()), args.data());
}

TEST(LaunchOptions, ReadsEveryOptionInEitherForm) {
    auto o = Parse({"--platform",
                    "http://127.0.0.1:8080",
                    "--query=m=165&r=110&pid=abc",
                    "--data-dir",
                    "/tmp/v",
                    "--content",
                    "study.json",
                    "--scene",
                    "Gallery",
                    "--frames=30",
                    "--press",
                    "A/B",
                    "--press",
                    "C",
                    "--screenshot",
                    "shot.png",
                    "--size",
                    "800x600",
                    "--offscreen",
                    "--software",
                    "--hidden"});
    EXPECT_EQ(o.startup.platform, "http://127.0.0.1:8080");
    EXPECT_EQ(o.startup.query, "m=165&r=110&pid=abc");  // only the first "=" separates the value
    EXPECT_EQ(o.startup.dataDir, "/tmp/v");
    EXPECT_EQ(o.startup.content, "study.json");
    EXPECT_EQ(o.startup.scene, "Gallery");
    EXPECT_EQ(o.startup.backend.frames, 30);
    // Repeated presses add up in the order given, while the other options hold one value.
    EXPECT_EQ(o.press, (std::vector<std::string>{"A/B", "C"}));
    EXPECT_EQ(o.startup.backend.screenshot, "shot.png");
    EXPECT_EQ(o.startup.backend.width, 800);
    EXPECT_EQ(o.startup.backend.height, 600);
    EXPECT_TRUE(o.startup.backend.offscreen && o.startup.backend.software && o.startup.backend.hidden);
    EXPECT_FALSE(o.help);

    auto defaults = Parse({});
    EXPECT_EQ(defaults.startup.scene, "StartMenuScene");
    // These stay unset and do not get a default value, so later code can tell "not given" from a
    // given value.
    EXPECT_FALSE(defaults.startup.backend.frames || defaults.startup.content || defaults.startup.query);
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_NE(LaunchOptions::HelpText().find("--content FILE"), std::string::npos);

    // Headless is accepted here because a script says what to run; below, a number of frames does
    // the same. Headless alone is refused.
    auto scripted = Parse({"--headless", "--script", "demo.json", "--summary=out.json"});
    EXPECT_TRUE(scripted.startup.headless);
    EXPECT_EQ(scripted.script, "demo.json");
    EXPECT_EQ(scripted.summary, "out.json");
    EXPECT_EQ(Parse({"--offscreen", "--script", "d.json", "--screenshots", "shots"}).screenshots, "shots");
    EXPECT_TRUE(Parse({"--headless", "--frames", "5"}).startup.headless);
    EXPECT_EQ(Parse({"--safe-area", "44,0,34,12"}).safeArea, (engine::SafeAreaInsets{44, 0, 34, 12}));
    // Without the option the insets are unset, which is different from four zeros.
    EXPECT_FALSE(defaults.safeArea);
}

TEST(LaunchOptions, RefusesWhatItDoesNotKnowOrWhatIsIncomplete) {
    // Numbers must be positive and use up the whole value, so "3x", "800x" and a trailing comma
    // are refused. A switch takes no value, and an option that needs one refuses an empty one in
    // either form. The remaining entries are combinations that contradict each other. The first
    // argument is printed when a list is wrongly accepted.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"--plataform", "x"},
             {"--platform"},
             {"--frames", "0"},
             {"--frames", "ten"},
             {"--frames", "3x"},
             {"--size", "800"},
             {"--size", "0x600"},
             {"--size", "800x"},
             {"--safe-area", "44,0,34"},
             {"--safe-area", "44,0,34,-1"},
             {"--safe-area", "44,0,34,12,"},
             {"--offscreen=yes"},
             {"--content", ""},
             {"stray"},
             {"--data-dir="},
             {"--headless=1"},
             {"--script", ""},
             // Scripted play's options belong to a script; headless draws nothing to take a picture of.
             {"--summary", "s.json"},
             {"--screenshots", "shots"},
             {"--headless"},
             {"--headless", "--script", "d.json", "--screenshots", "shots"},
             {"--headless", "--frames", "2", "--screenshot", "x.png"},
             {"--headless", "--frames", "2", "--offscreen"},
             // A replay plays the recorded run: what chose that run is the trace's.
             {"--replay", ""},
             {"--replay", "t", "--script", "d.json"},
             {"--replay", "t", "--query", "pid=a"},
             {"--replay", "t", "--signin", "anon"},
             {"--replay", "t", "--press", "Start Menu/Main Menu/Home/Play Button"},
             {"--replay", "t", "--offscreen", "--screenshots", "shots"}})
        EXPECT_THROW(Parse(args), std::invalid_argument) << args.front();
}

// Only --press may be repeated: a second value of any other option would silently win over the
// first in one place and lose to it in another.
TEST(LaunchOptions, RefusesAnOptionGivenTwiceNamingIt) {
    // The repeated option stands first in each list, because the expected name is taken from
    // there. The lists mix the two forms, put other options in between and repeat a switch.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"--query", "m=111&r=110", "--query", "m=222&r=120"},
             {"--platform=http://127.0.0.1:1", "--platform", "http://127.0.0.1:2"},
             {"--size", "800x600", "--scene", "Gallery", "--size=640x360"},
             {"--offscreen", "--offscreen"},
             {"--frames", "2", "--headless", "--frames", "3"},
         }) {
        const std::string first = args.front();
        const std::string name = first.substr(0, first.find('='));
        // Caught by hand because the text of the message is compared as well, which EXPECT_THROW
        // alone cannot do.
        try {
            Parse(args);
            ADD_FAILURE() << name << " given twice was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), name + " is given more than once: give it once");
        }
    }
}

// The start-up configuration is all the game reads: filled by the command line, or without one
// (as the browser fills it from its page).
class StartupConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        // The fallback for a start without a query. It stays set throughout the test, so the other
        // cases also show that a configured query wins over the environment.
        setenv("VELMORA_QUERY", "m=291", 1);
    }
    // The environment variable, the configured query and the service roots outlive the fixture, so
    // each is put back for the tests that follow.
    void TearDown() override {
        unsetenv("VELMORA_QUERY");
        Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::nullopt);
        Orv::ServiceConfiguration::Reset();
    }
};

TEST_F(StartupConfigurationTest, QueryAndPlatformReachTheGameFromIt) {
    using Game::Scripts::V2::PageAddressReader;
    using Map = std::map<std::string, std::string>;
    struct Case {
        std::vector<const char*> args;
        Map expected;
    };
    for (const auto& c : std::vector<Case>{
             {{"--query", "m=165&r=110&pid=abc"}, {{"m", "165"}, {"r", "110"}, {"pid", "abc"}}},
             {{"--query=m=303"}, {{"m", "303"}}},
             {{}, {{"m", "291"}}},  // none given: the environment's
         }) {
        // Clears the query of the case before; otherwise the case without arguments might read
        // that one and not the environment's.
        PageAddressReader::SetConfiguredQuery(std::nullopt);
        GameStartup::Configure(Parse(c.args).startup);
        EXPECT_EQ(PageAddressReader::Read(), c.expected) << (c.args.empty() ? "(none)" : c.args.back());
    }

    // Filled by hand with no command line involved, the way another front end would do it. The
    // same two values must reach the page address and the service roots.
    velmora::StartupConfiguration filled;
    filled.query = "m=412&r=202";
    filled.platform = "http://127.0.0.1:8123";
    GameStartup::Configure(filled);
    EXPECT_EQ(PageAddressReader::Read(), (Map{{"m", "412"}, {"r", "202"}}));
    EXPECT_EQ(Orv::ServiceConfiguration::RootsFor(Orv::WebService::Environment::Production).apiRoot,
              "http://127.0.0.1:8123");
}

class ContentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has a fixed place in the build tree and is not emptied, so files from an
        // earlier run may still be there. Writing a file again replaces its text.
        folder = fs::path(VELMORA_BINARY_DIR) / "test-data" / "app_tests" / "content";
        fs::create_directories(folder);
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
    }
    void TearDown() override { Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::nullopt); }

    std::string Write(const std::string& name, const std::string& text) {
        auto path = folder / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps line ends exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // The packaged content with its first module's first level renamed.
    std::string Packaged() {
        std::ifstream in(fs::path(VELMORA_BINARY_DIR) / "resources/content/modules.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The quotes are part of the search, so "Level 10" does not match, and they make up the 9
        // characters replaced: 7 for the name and 2 quotes. The packaged content must contain this
        // name, since replace throws when find returns npos.
        auto at = text.find("\"Level 1\"");
        text.replace(at, 9, "\"Own study level\"");
        return text;
    }

    fs::path folder;
    test_support::TestWorld world;
};

TEST_F(ContentFileTest, AFileIsCheckedLikeThePackagedContentAndNamedAsGiven) {
    struct Case {
        std::string file;
        std::string fragment;
    };
    // No test may write this name, because the folder is kept between runs.
    const std::string missing = (folder / "missing.json").string();
    // The fragments are searched for within the message. For the missing file the whole path is
    // expected, which shows that the file is named as it was given.
    for (const auto& c : std::vector<Case>{
             {missing, missing + ": file not found"},
             {Write("broken.json", "{\"modules\": ["), "broken.json: not valid JSON: line 1"},
             {Write("empty.json", "{\"modules\": []}"), "empty.json: \"modules\": holds no module"},
         }) {
        try {
            GameStartup::LoadContentFile(c.file);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const Game::Scripts::V2::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST_F(ContentFileTest, TheLevelManagerPlaysTheFilesModules) {
    auto modules = GameStartup::LoadContentFile(Write("study.json", Packaged()));
    // Set before the singletons are created, because the level manager picks its module from the
    // query: m=291 selects the module with id 2.
    Game::Scripts::V2::PageAddressReader::SetConfiguredQuery("m=291");
    GameStartup::CreatePersistentSingletons(std::move(modules));
    auto* manager = Game::Scripts::V2::LevelManager::Instance();
    EXPECT_EQ(manager->GetContentError(), nullptr);
    // Stops the test here on null, since the next line reads through the pointer.
    ASSERT_NE(manager->selectedModule, nullptr);
    EXPECT_EQ(manager->selectedModule->id, 2);
    // The renamed level belongs to the first module in the file, so it is looked up in allModules
    // and not in the selected module.
    EXPECT_EQ(manager->allModules[0].levelsInModule[0].name, "Own study level");
}

// The game as the app starts it, headless: the real layouts, content and translations.
class StartUpTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the world already exists here. Picture,
    // translation and telemetry state is cleared up front as well, in case an earlier test in the
    // same process left some behind.
    StartUpTest() {
        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::Device::SetScreen(1280, 720, 96.0f);
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        Orv::Localization::Reset();
        QEventManager::instance().RemoveAllListeners();
    }
    // The body runs before the members are destroyed, so the scenes are taken down while the world
    // and the log recorder still exist.
    ~StartUpTest() override {
        engine::SceneManager::Reset();
        Orv::Localization::Reset();
        QEventManager::instance().RemoveAllListeners();
        Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::nullopt);
        engine::Device::ResetFacts();
    }

    // Clicks the middle of the object, the average of two opposite corners, then steps two frames
    // so the click takes effect. A missing object fails the test, but the assertion leaves only
    // this helper: the caller carries on with its next step.
    void Click(const std::string& path) {
        auto* object = engine::ObjectPath::FindLoaded(path);
        ASSERT_NE(object, nullptr) << path;
        auto c = dynamic_cast<engine::ui::RectTransform&>(*object->transform()).GetWorldCorners();
        engine::Input::SimulateClick({(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
        world.StepFrames(2);
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    test_support::TestWorld world;
    test_support::LogRecorder log;
};

TEST_F(StartUpTest, FromTheMenuIntoTheKitchenAndBackThroughItsOptions) {
    // The module's onboarding film: the engine's short test film stands in for it.
    const auto films = std::filesystem::temp_directory_path() /
                       ("velmora-startup-films-" + std::to_string(std::random_device{}()));
    // The random number in the name keeps test runs at the same time from sharing, and later
    // deleting, one folder.
    std::filesystem::create_directories(films);
    std::filesystem::copy_file(
        std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/engine_video/data/quadrants.mp4",
        films / "Onboarding.mp4", std::filesystem::copy_options::overwrite_existing);
    // Has to be set before the menu is used, since the module's film is looked for under this
    // path.
    engine::Resources::SetStreamingAssetsPath(films);
    auto options = Parse({"--query", "m=165"});
    // Configuring comes first so that the level manager finds m=165 when it is created, which
    // selects the module with id 1.
    GameStartup::Configure(options.startup);
    GameStartup::RegisterComponents();
    GameStartup::CreatePersistentSingletons(std::nullopt);
    GameStartup::LoadFirstScene(options.startup.scene);
    world.StepFrames(2);
    EXPECT_EQ(ActiveScene(), "StartMenuScene");
    auto* manager = Game::Scripts::V2::LevelManager::Instance();
    EXPECT_EQ(manager->selectedModule->id, 1);

    Click("Start Menu/Main Menu/Home/Play Button");
    // A first game: the module shows its onboarding film over the levels, and the player closes it.
    ASSERT_TRUE(engine::ObjectPath::FindLoaded("Start Menu/Video Player")->activeInHierarchy());
    Click("Start Menu/Video Player/Close Button");
    // The film lies over the levels, so it gets time to close before a level button is clicked.
    world.StepSeconds(0.4);
    Click("Start Menu/Main Menu/Level Selection/Level Grid/Level Button 1");
    // Loading takes a varying number of frames, so the active scene is polled up to a limit;
    // reaching the limit fails the test here, before anything in the kitchen is touched.
    ASSERT_TRUE(world.StepUntil([] { return ActiveScene() == "MainScene 1"; }, 10));
    world.StepFrames(2);
    EXPECT_EQ(manager->CurrentlySelectedLevel, manager->AllLevels[0]);
    // The kitchen layout is set up with the level's first recipe: its food is in the fridge.
    for (const char* food : {"Fridge/Chicken", "Fridge/Lettuce"})
        EXPECT_NE(engine::ObjectPath::FindLoaded(food), nullptr) << food;

    Click("Options Canvas/Options Button");
    // Time for the options panel to open before its button is clicked.
    world.StepSeconds(1.1);
    Click("Options Canvas/Options Panel/Main Page/Main Menu Button");
    ASSERT_TRUE(world.StepUntil([] { return ActiveScene() == "StartMenuScene"; }, 10));
    EXPECT_EQ(manager->CurrentlySelectedLevel, manager->AllLevels[0]);  // the choice is kept
    // The message is built only when the check fails, and then at least one error line exists, so
    // front() has something to return.
    EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0) << log.Lines(engine::LogSeverity::Error).front();
    // The path is cleared before the folder goes, so the shared setting does not point at deleted
    // files.
    engine::Resources::SetStreamingAssetsPath({});
    std::filesystem::remove_all(films);
}

// The game can end (--frames, a closed window) before a press was done: the report names the press
// and what it was waiting for, never an empty reason.
TEST_F(StartUpTest, APressTheGameEndedBeforeSaysWhichAndWhy) {
    const std::string play = "Start Menu/Main Menu/Home/Play Button";
    // No object has this path, so the second press can never succeed and the presser has to
    // explain why.
    const std::string missing = "Start Menu/Main Menu/Home/Quit Button";
    auto options = Parse({});
    GameStartup::Configure(options.startup);
    GameStartup::RegisterComponents();
    GameStartup::CreatePersistentSingletons(std::nullopt);
    GameStartup::LoadFirstScene(options.startup.scene);
    // No real-time patience here: the frames alone decide.
    velmora::ButtonPresser presser({play, missing}, 0.0);
    // No frame has been stepped yet, so not even the first press was tried. Problem can be asked
    // at any time and, while presses are outstanding, answers as if the game ended now.
    EXPECT_FALSE(presser.Finished());
    EXPECT_EQ(
        presser.Problem(),
        "\"" + play + "\" (press 1 of 2) was not pressed: the game ended before its first scene had started");

    // Thirty frames are enough for the scene to start and the play button to be pressed; the
    // report has moved on to press 2 of 2.
    world.StepFrames(30);
    EXPECT_FALSE(presser.Finished());
    EXPECT_EQ(
        presser.Problem(),
        "\"" + missing +
            "\" (press 2 of 2) was not pressed: the game ended while it waited for it (no such object)");

    // A full patience period on top of the thirty frames above, so the limit is passed whichever
    // of those frames the waiting began in. The report then changes from an ended game to a press
    // given up.
    world.StepFrames(velmora::ButtonPresser::kPatienceFrames);
    EXPECT_EQ(presser.Problem(), "\"" + missing + "\" (press 2 of 2) could not be pressed within " +
                                     std::to_string(velmora::ButtonPresser::kPatienceFrames) +
                                     " frames: no such object");
}

}  // namespace
