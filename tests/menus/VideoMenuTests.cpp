// The start menu's films, played on the packaged "StartMenuScene" with the headless video player
// through real clicks: which file each button plays (language, "tu", "r", the module's flags), the
// film panel's play/pause, time, timeline jumps and closing, and the events for the research data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoEngine.h"
#include "engine/video/VideoPlayer.h"
#include "menus/InfoVideoPlayer.h"
#include "menus/VideoFileNames.h"
#include "tests/menus/MenuEventLog.h"
#include "tests/menus/StartMenuFixture.h"

namespace menus_test {
namespace {

using Game::Scripts::V2::LevelManager;
using Orv::LocalizationLanguage;

// Every film the menu may ask for, each a copy of the engine's two-second test film.
class FilmFolder {
public:
    // The random folder name keeps test runs apart: copy_file fails when its target already
    // exists, and two runs sharing a folder would delete each other's films.
    FilmFolder() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-films-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        const auto film = std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/engine_video/data/quadrants.mp4";
        for (const char* name :
             {"Onboarding.mp4", "OnboardingDA.mp4", "OnboardingES.mp4", "OnboardingGER.mp4",
              "FoodSafetyInfoVividFilm_EN.mp4", "FoodSafetyInfoVividFilm_DA.mp4",
              "FoodSafetyInfoVividFilm_ES.mp4", "FoodSafetyInfoVividFilm_GER.mp4",
              "FoodSafetyInfoNeutralFilm.mp4", "Reminders1.mp4", "Reminders2.mp4", "NormalReminders.mp4"})
            std::filesystem::copy_file(film, folder_ / name);
        // Set once the copies are complete, so that the player finds every listed film from the
        // first lookup.
        engine::Resources::SetStreamingAssetsPath(folder_);
    }
    // The assets path is cleared before the folder goes, so it never points at a deleted place.
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~FilmFolder() {
        engine::Resources::SetStreamingAssetsPath({});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

class VideoMenuTest : public StartMenuTest {
protected:
    static constexpr const char* kPanel = "Start Menu/Video Player";
    static constexpr const char* kControls = "Start Menu/Video Player/Controls";
    static constexpr const char* kHome = "Start Menu/Main Menu/Home";

    // The films member is built before this body runs, so the files are in place before a test
    // opens the scene.
    VideoMenuTest() {
        engine::VideoEngine::Reset();  // the headless player: real lengths, no pictures
        CreateEventLog();
    }
    // The log has to outlive scene loads, because a test may reload the menu and go on counting.
    // Each call points events at the new log, so a pointer kept from before a Restart must not be
    // used.
    void CreateEventLog() {
        auto* logObject = engine::SceneObject::Create("MenuEventLog");
        events = logObject->AddComponent<MenuEventLog>();
        engine::DontDestroyOnLoad(logObject);
    }
    // A fresh run for the next case of a table: no scene, no level manager, an empty event log.
    void Restart() {
        // The reset comes first; a log created before it would belong to the run being thrown
        // away.
        engine::SceneManager::Reset();
        CreateEventLog();
    }
    // This body runs before the members are destroyed, so the player is reset while the film
    // folder still exists.
    ~VideoMenuTest() override { engine::VideoEngine::Reset(); }

    // The language is set before the scene opens, so that the menu already starts in it and no
    // language change is involved. Without a query the menu opens with no launch parameters.
    void OpenIn(LocalizationLanguage language, std::optional<std::string> query = std::nullopt) {
        Orv::Localization::language(language);
        Open(std::move(query));
    }
    engine::VideoPlayer& film() { return Get<engine::VideoPlayer>(kPanel); }
    InfoVideoPlayer& panel() { return Get<InfoVideoPlayer>(kPanel); }
    engine::ui::Slider& slider() { return Get<engine::ui::Slider>(Path(kControls, "Time Slider")); }
    // The picture shows what a press would do: pause while the film runs, play while it stands
    // still.
    std::string playPicture() {
        return Get<engine::ui::Image>(Path(kControls, "Play Pause Button")).sprite.path();
    }
    // A key that was never written reads as 0 and so counts as not played.
    bool OnboardingStored() { return engine::KeyValueStore::Default().GetInt("OnboardingPlayed", 0) == 1; }
    // Drags the timeline's handle by `moved` (a fraction of the film) from the fraction played, as a
    // player would: pressing the handle itself does not move it. Returns the fraction aimed at.
    float DragTimeline(float moved) {
        auto* area = dynamic_cast<engine::ui::RectTransform*>(
            Object(Path(kControls, "Time Slider/Handle Slide Area")).transform());
        // Corners 0 and 2 lie diagonally opposite, so a fraction interpolates between their x
        // values at half the height: with x from 100 to 500, 0.25 gives 200.
        const auto c = area->GetWorldCorners();
        const auto at = [&c](float v) {
            return engine::Vector2{c[0].x + (c[2].x - c[0].x) * v, (c[0].y + c[2].y) / 2.0f};
        };
        // The press lands where the handle is now, and gets a frame of its own so that the drag
        // has begun before the pointer moves.
        engine::Input::SimulatePointerDown(at(slider().value()));
        world.StepFrames(1);
        // The panel compares the timeline with the fraction it noted in the frame before.
        const float value = panel().fractionPlayed + moved;
        // The target is measured from the fraction played, not from the handle, because that is
        // what the panel compares against: 0.25 played and 0.05 moved aims at 0.30.
        engine::Input::SimulatePointerMove(at(value));
        world.StepFrames(1);
        // No frame follows the release here, so the caller can check what the move alone did
        // before stepping on.
        engine::Input::SimulatePointerUp(at(value));
        return value;
    }

    FilmFolder films;
    MenuEventLog* events = nullptr;
};

TEST(VideoFileNamesTable, LocalizesByPrefixOrByCuttingTheExtension) {
    struct Case {
        LocalizationLanguage language;
        std::string info, onboarding;
    };
    // Greek has no film of its own and falls back to the English names. The information film swaps
    // the part after the underscore, while the onboarding film gets the code before its extension
    // and starts from "Onboarding.mp4" when the address is empty.
    for (const auto& c : std::vector<Case>{
             {LocalizationLanguage::English, "FoodSafetyInfoVividFilm_EN.mp4", "Onboarding.mp4"},
             {LocalizationLanguage::Greek, "FoodSafetyInfoVividFilm_EN.mp4", "Onboarding.mp4"},
             {LocalizationLanguage::German, "FoodSafetyInfoVividFilm_GER.mp4", "OnboardingGER.mp4"},
             {LocalizationLanguage::Danish, "FoodSafetyInfoVividFilm_DA.mp4", "OnboardingDA.mp4"},
             {LocalizationLanguage::Spanish, "FoodSafetyInfoVividFilm_ES.mp4", "OnboardingES.mp4"},
             {LocalizationLanguage::Portugese, "FoodSafetyInfoVividFilm_POR.mp4", "OnboardingPOR.mp4"},
         }) {
        EXPECT_EQ(VideoFileNames::LocalizedInfoVideo("FoodSafetyInfoVividFilm_EN.mp4", c.language), c.info);
        EXPECT_EQ(VideoFileNames::LocalizedOnboarding("", c.language), c.onboarding);
    }
    // A module's own file name is localized the same way: ".mp4" is cut off, "GER" added and the
    // extension put back.
    EXPECT_EQ(VideoFileNames::LocalizedOnboarding("Intro2.mp4", LocalizationLanguage::German),
              "Intro2GER.mp4");
}

TEST_F(VideoMenuTest, TheInformationFilmIsChosenByTuAndTheLanguage) {
    struct Case {
        LocalizationLanguage language;
        std::optional<std::string> query;
        std::string expected;
    };
    // Without tu the film follows the language. A tu of 2 gives the vivid film under its English
    // name even in German, and the other values here, the empty one included, give the neutral
    // film.
    for (const auto& c : std::vector<Case>{
             {LocalizationLanguage::German, std::nullopt, "FoodSafetyInfoVividFilm_GER.mp4"},
             {LocalizationLanguage::English, std::nullopt, "FoodSafetyInfoVividFilm_EN.mp4"},
             {LocalizationLanguage::Danish, "tu=", "FoodSafetyInfoNeutralFilm.mp4"},
             {LocalizationLanguage::German, "tu=1", "FoodSafetyInfoNeutralFilm.mp4"},
             {LocalizationLanguage::German, "tu=2", "FoodSafetyInfoVividFilm_EN.mp4"},
             {LocalizationLanguage::Spanish, "tu=7", "FoodSafetyInfoNeutralFilm.mp4"},
         }) {
        SCOPED_TRACE(c.query.value_or("no tu") + " " + c.expected);
        Restart();
        OpenIn(c.language, c.query);
        ASSERT_TRUE(Shown(Path(kHome, "Info Video Button")));
        EXPECT_FALSE(Shown(kPanel));
        Click(Path(kHome, "Info Video Button"));
        EXPECT_TRUE(Shown(kPanel));
        EXPECT_EQ(film().url(), c.expected);
        // The whole list is compared, so the order counts as well: the panel reports playing
        // before the menu reports the click, and no further event may slip in.
        EXPECT_EQ(events->names, (std::vector<std::string>{"VideoPlayerPlay", "ClickFoodInformationVideo"}));
        EXPECT_FALSE(panel().onboardingPlaying) << "the information film is not the onboarding";
    }
}

TEST_F(VideoMenuTest, ALanguageChangeSetsTheLocalizedInformationFilmWhateverTuSays) {
    OpenIn(LocalizationLanguage::English, "tu=1");
    // No frame is stepped after the change, so the film and the label have to be updated within
    // the call itself.
    Orv::Localization::language(LocalizationLanguage::German);
    EXPECT_EQ(film().url(), "FoodSafetyInfoVividFilm_GER.mp4");
    EXPECT_EQ(TextOf(Path(kHome, "Info Video Button/Label")), "Video zur Lebensmittelsicherheit");
}

TEST_F(VideoMenuTest, WithoutTheModulesFlagThereIsNoInformationFilm) {
    // The hook has to be set before Open, which applies it to the module the menu then reads.
    prepare = [](LevelManager& m) { m.selectedModule->ShowSafeFoodHandlingVideo = false; };
    Open();
    EXPECT_FALSE(Shown(Path(kHome, "Info Video Button")));
}

TEST_F(VideoMenuTest, TheScoresFilmFollowsTheReminderArm) {
    struct Case {
        std::optional<std::string> query;
        std::optional<std::string> expected;  // none: no button
    };
    for (const auto& c : std::vector<Case>{
             {"r=110", "Reminders1.mp4"},
             {"r=202", "Reminders2.mp4"},
             {"r=5", "NormalReminders.mp4"},
             {std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.query.value_or("no r"));
        Restart();
        // Starts with the onboarding unseen, so that the stored flag checked below comes from the
        // click.
        onboardingSeen = false;
        Open(c.query);
        const std::string button = Path(kHome, "Scores Video Button");
        ASSERT_EQ(Shown(button), c.expected.has_value());
        // Without r there is no button to press, and the checks below do not apply.
        if (!c.expected) continue;
        Click(button);
        EXPECT_EQ(film().url(), *c.expected);
        EXPECT_TRUE(Shown(kPanel));
        EXPECT_EQ(events->Count("OpenOnboarding"), 1);
        // Unlike the information film, the scores film counts as onboarding: it reports
        // OpenOnboarding and stores the flag.
        EXPECT_TRUE(panel().onboardingPlaying);
        EXPECT_TRUE(OnboardingStored());
    }
}

TEST_F(VideoMenuTest, TheOnboardingButtonPlaysTheModulesFilmOrTheDefaultInTheLanguage) {
    struct Case {
        std::string address;
        LocalizationLanguage language;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {"", LocalizationLanguage::German, "OnboardingGER.mp4"},
             {"", LocalizationLanguage::English, "Onboarding.mp4"},
             {"Onboarding.mp4", LocalizationLanguage::Danish, "OnboardingDA.mp4"},
         }) {
        SCOPED_TRACE(c.expected);
        Restart();
        onboardingSeen = false;
        // Replaced on every round, so that each opening gets the address of its own case.
        prepare = [&c](LevelManager& m) { m.selectedModule->OnboardingVideoAddress = c.address; };
        OpenIn(c.language);
        Click(Path(kHome, "Onboarding Video Button"));
        EXPECT_EQ(film().url(), c.expected);
        // Both the level manager's state and the stored value are checked: the first serves this
        // run, the second later ones.
        EXPECT_TRUE(manager->OnboardingPlayed());
        EXPECT_TRUE(OnboardingStored());
    }
}

TEST_F(VideoMenuTest, ThePlayButtonShowsTheOnboardingBeforeTheFirstGameOnly) {
    onboardingSeen = false;
    OpenIn(LocalizationLanguage::German);
    Click(Path(kHome, "Play Button"));
    // The levels open beneath the film panel, so closing the film leaves the player there.
    EXPECT_TRUE(Shown(kLevels));
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(film().url(), "OnboardingGER.mp4");
    EXPECT_EQ(events->Count("ClickLevelsButton"), 1);
    EXPECT_EQ(events->Count("OpenOnboarding"), 1);
    EXPECT_TRUE(OnboardingStored());

    // Once seen: the levels, no film, and the click is still reported.
    engine::SceneManager::LoadScene("StartMenuScene");
    // The reloaded scene needs a frame to start before its button can be clicked. The event log
    // survives the load, so its counts continue from 1.
    world.StepFrames(1);
    Click(Path(kHome, "Play Button"));
    EXPECT_TRUE(Shown(kLevels));
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(events->Count("ClickLevelsButton"), 2);
    EXPECT_EQ(events->Count("OpenOnboarding"), 1);
}

TEST_F(VideoMenuTest, AModuleThatForcesTheScoresFilmPlaysItBeforeTheOnboardingWhenRIsGiven) {
    struct Case {
        std::optional<std::string> query;
        std::string expected;
    };
    // The flag alone is not enough: r decides which scores film is meant, so without it the play
    // button falls back to the ordinary onboarding.
    for (const auto& c : std::vector<Case>{{"r=202", "Reminders2.mp4"}, {std::nullopt, "Onboarding.mp4"}}) {
        Restart();
        onboardingSeen = false;
        prepare = [](LevelManager& m) { m.selectedModule->ForceScoresVideo = true; };
        OpenIn(LocalizationLanguage::English, c.query);
        Click(Path(kHome, "Play Button"));
        EXPECT_EQ(film().url(), c.expected);
    }
}

TEST_F(VideoMenuTest, ThePanelShowsLoadingThenPlaysWithItsTimeAndClosesWithItsFade) {
    Open();
    Click(Path(kHome, "Info Video Button"));
    // Opened this frame: the loading text shows until the film is known.
    EXPECT_TRUE(Shown(Path(kPanel, "Loading Text")) || film().isPrepared());
    // Preparing the film takes a varying number of steps, so the wait is bounded instead of fixed.
    // The extra frame afterwards lets the panel notice and hide its loading text.
    ASSERT_TRUE(world.StepUntil([&] { return film().isPrepared(); }, 200));
    world.StepFrames(1);
    EXPECT_FALSE(Shown(Path(kPanel, "Loading Text")));
    EXPECT_EQ(playPicture(), "art/menu/pause");
    EXPECT_NEAR(film().length(), 2.0, 0.05);

    // Long enough for the fade to finish and for the display to reach a full second, yet well
    // short of the end of the two-second film.
    world.StepSeconds(1.2);
    EXPECT_NEAR(Get<engine::ui::CanvasGroup>(kPanel).alpha(), 1.0f, 1e-3f);  // faded in
    EXPECT_EQ(TextOf(Path(kControls, "Minutes")), "00");
    EXPECT_EQ(TextOf(Path(kControls, "Seconds")), "01");
    // The handle may trail the film slightly: 0.03 of two seconds is 0.06 s.
    EXPECT_NEAR(slider().value(), static_cast<float>(film().frame()) / film().frameCount(), 0.03f);

    Click(Path(kControls, "Play Pause Button"));  // pause
    EXPECT_FALSE(film().isPlaying());
    EXPECT_EQ(playPicture(), "art/menu/play");
    // Stop is pressed on a paused film, so the clock and the timeline have to return to zero
    // without playback driving them.
    Click(Path(kControls, "Stop Button"));
    EXPECT_EQ(film().frame(), 0);
    EXPECT_EQ(TextOf(Path(kControls, "Seconds")), "00");
    EXPECT_FLOAT_EQ(slider().value(), 0.0f);

    // Drops the events of opening and playing, so that the list below holds just what closing
    // reports.
    events->names.clear();
    Click(Path(kPanel, "Close Button"));
    EXPECT_TRUE(Shown(kPanel));  // fading out
    // The panel stays active until its fade ends, and only then is it hidden.
    world.StepSeconds(0.35);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(events->names, std::vector<std::string>{"VideoPlayerClosed"});
    EXPECT_FALSE(events->lastClosedWasOnboarding);
}

TEST_F(VideoMenuTest, TheEndOfTheFilmResetsItToTheStart) {
    Open();
    Click(Path(kHome, "Info Video Button"));
    ASSERT_TRUE(world.StepUntil([&] { return film().isPrepared(); }, 200));
    // Half a second more than the film lasts, so the end is passed; the film rewinds and waits
    // instead of looping.
    world.StepSeconds(2.5);
    EXPECT_FALSE(film().isPlaying());
    EXPECT_EQ(film().frame(), 0);
    EXPECT_EQ(playPicture(), "art/menu/play");
}

TEST_F(VideoMenuTest, MovingTheTimelineBeyondTheThresholdJumpsThereAfterAShortPause) {
    struct Case {
        float moved;
        bool jumps;
    };
    // The threshold lies between 0.01 and 0.05 of the film, so these cases hold one move below it,
    // one just beyond it and one far beyond it.
    for (const auto& c : std::vector<Case>{{0.01f, false}, {0.05f, true}, {0.3f, true}}) {
        SCOPED_TRACE(c.moved);
        Restart();
        Open();
        Click(Path(kHome, "Info Video Button"));
        ASSERT_TRUE(world.StepUntil([&] { return film().isPrepared(); }, 200));
        // Half a second into two seconds is a fraction of about 0.25, so even the largest move
        // lands near 0.55, clear of the end.
        world.StepSeconds(0.5);
        ASSERT_TRUE(film().isPlaying());
        // A timeline value lies between 0 and 1, so -1 shows that the listener was never called.
        float heard = -1.0f;
        slider().onValueChanged.AddListener([&heard](float v) { heard = v; });
        const float aimed = DragTimeline(c.moved);  // the move is routed, and the panel looks, in one frame
        EXPECT_NEAR(heard, aimed, 0.003f) << "the handle lands where it was aimed";
        // Checked before another frame runs: a jump pauses the film in the very frame that sees
        // the move.
        EXPECT_EQ(panel().clickedOnTimeLine, c.jumps);
        EXPECT_EQ(film().isPlaying(), !c.jumps);
        world.StepFrames(1);
        if (c.jumps) {
            const float pressed = slider().value();
            EXPECT_FLOAT_EQ(pressed, heard);
            // The frame number is cut, not rounded: in a film of 60 frames, 0.31 would give 18.6
            // and so frame 18.
            EXPECT_EQ(film().frame(), static_cast<std::int64_t>(pressed * film().frameCount()));
            EXPECT_FLOAT_EQ(panel().fractionPlayed, pressed);
            // The two waits straddle the 0.3 s hold: after 0.2 s the film must still stand, after
            // 0.35 s it must run again.
            world.StepSeconds(0.2);
            EXPECT_FALSE(film().isPlaying()) << "held for 0.3 s";
            world.StepSeconds(0.15);
            EXPECT_TRUE(film().isPlaying());
            EXPECT_FALSE(panel().clickedOnTimeLine);
            // One event comes from opening the panel and the second from resuming after the hold.
            EXPECT_EQ(events->Count("VideoPlayerPlay"), 2) << "the film plays on after the jump";
        } else {
            // A slight move is the timeline following the film: it goes back to the frame played.
            EXPECT_NEAR(slider().value(), static_cast<float>(film().frame()) / film().frameCount(), 1e-4f);
            // The film was never paused, so there is no resumption to report.
            EXPECT_EQ(events->Count("VideoPlayerPlay"), 1);
        }
    }
}

TEST_F(VideoMenuTest, AMissingFilmLeavesTheLoadingTextShowingAndIsLoggedOnce) {
    Open();
    // The panel is driven directly, since no menu button leads to a file that the film folder
    // lacks.
    panel().SetVideoURL("NoSuchFilm.mp4");
    panel().DisplayVideoPlayer();
    // A whole second of frames gives a panel that retried or logged on every frame the chance to
    // write more than one line.
    world.StepSeconds(1.0);
    EXPECT_TRUE(Shown(Path(kPanel, "Loading Text")));
    EXPECT_EQ(film().state(), engine::VideoState::Failed);
    int lines = 0;
    // Each comparison adds 1 or 0, so this counts the log lines that name the file.
    for (const auto& l : log.lines()) lines += l.text.find("NoSuchFilm.mp4") != std::string::npos;
    EXPECT_EQ(lines, 1);
    log.Clear();
}

}  // namespace
}  // namespace menus_test
