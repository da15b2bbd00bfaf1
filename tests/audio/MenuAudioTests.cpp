/*
 * Checks the menu sound in a simulated world: how slider values become decibels, which levels are
 * stored, which slider moves are reported, and how music and effects follow game events. The
 * fixture swaps the key-value store for one in memory, and Manager() builds the manager with its
 * two sliders and an event recorder. Stored values have to be in place before Manager() is called,
 * since they are read at start-up. The tests then raise events or move sliders, step the world's
 * time, and read the outcome from the mixer, the log of played clips, the recorder and the store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "audio/AudioManagerMenu.h"
#include "audio/AudioOneShotPlayer.h"
#include "audio/MenuOptions.h"
#include "audio/MenuOptionsManager.h"
#include "audio/PlayOneShotButton.h"
#include "audio/StartMenuMusicSlider.h"
#include "audio/StartMenuSFXSlider.h"
#include "audio/VolumeModel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "localization/Localization.h"
#include "tests/support/KitchenBuilding.h"
#include "tests/support/TestWorld.h"

using engine::AudioMixer;
using engine::KeyValueStore;

namespace {

float Level(const char* parameter) {
    float v = 0.0f;
    AudioMixer::Master().GetFloat(parameter, v);
    return v;
}

int CountPlayed(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioEngine::Played()) n += p.clip == clip ? 1 : 0;
    return n;
}

class MenuAudioTest : public ::testing::Test {
protected:
    MenuAudioTest() { KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>()); }

    // The manager with its two sliders, as the start menu lays them out.
    AudioManagerMenu* Manager() {
        // The recorder listens before the manager exists, because SetInitialAudioSettings is
        // raised while the manager starts and would otherwise be missed.
        recorder = world.CreateWith<test_support::BusRecorder>("Recorder");
        recorder->Listen<SetInitialAudioSettings>();
        recorder->Listen<ChangeMusicLevel>();
        recorder->Listen<ChangeSfXLevel>();
        auto* menu = world.CreateObject("AudioManagerMenu");
        menu->SetActive(false);  // woken once the sliders are set, as a layout does
        auto* manager = menu->AddComponent<AudioManagerMenu>();
        manager->musicSlider = SliderOf<StartMenuMusicSlider>("Music Slider");
        manager->sfxSlider = SliderOf<StartMenuSFXSlider>("SFX Slider");
        menu->SetActive(true);
        world.StepFrames(1);
        return manager;
    }
    template <class T>
    T* SliderOf(const char* name) {
        auto* o = world.CreateObject(name);
        auto* slider = o->AddComponent<engine::ui::Slider>();
        // Keeps the slider off zero, where the logarithm has no value: 0.001 at a factor of 25 is
        // -75 dB.
        slider->SetMinValue(0.001f);
        return o->AddComponent<T>();
    }

    test_support::TestWorld world;
    test_support::BusRecorder* recorder = nullptr;
};

// The rule is k * log10(v), held at -80 dB at the bottom. With k 25, 0.1 gives 25 * -1 = -25; 1e-6
// would give -150 and comes out as -80, as does 0, which has no logarithm.
TEST(VolumeModel, SliderValuesBecomeDecibels) {
    struct Case {
        float v, k, db;
    };
    for (const auto& c : std::vector<Case>{
             {1.0f, 25.0f, 0.0f},
             {0.1f, 25.0f, -25.0f},
             {0.5f, 25.0f, 25.0f * std::log10(0.5f)},
             {0.1f, 20.0f, -20.0f},
             {0.01f, 20.0f, -40.0f},
             {0.0f, 25.0f, -80.0f},
             {1e-6f, 25.0f, -80.0f},  // below the silence floor
         })
        EXPECT_NEAR(Orv::VolumeModel::Decibels(c.v, c.k), c.db, 1e-4) << c.v << " k " << c.k;
}

TEST_F(MenuAudioTest, AFirstStartWritesTheDefaultsAndTellsTheResearchData) {
    auto* manager = Manager();
    auto& store = KeyValueStore::Default();
    EXPECT_FLOAT_EQ(store.GetFloat("SFXVolume"), 0.5f);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicLevel"), 0.5f);
    // Compared as text, so the key order and the way numbers are written are part of what is
    // checked. These values are kept apart from the two 0.5 levels above.
    EXPECT_EQ(store.GetString("audiosettingsMusic"),
              R"({"MusicVolume":0.001,"MusicSliderValue":0.999,"SFXVolume":0.001,"SFXSliderValue":0.999})");
    ASSERT_EQ(recorder->Count<SetInitialAudioSettings>(), 1);
    EXPECT_FLOAT_EQ(recorder->All<SetInitialAudioSettings>()[0].musicLevel, 0.5f);
    EXPECT_FLOAT_EQ(recorder->All<SetInitialAudioSettings>()[0].SFXLevel, 0.5f);
    EXPECT_FLOAT_EQ(manager->musicSlider.Get()->SliderValue(), 0.5f);
    EXPECT_NEAR(Level("MusicLevel"), 25.0f * std::log10(0.5f), 1e-4);
    EXPECT_NEAR(Level("UILevel"), 25.0f * std::log10(0.5f), 1e-4);
    EXPECT_EQ(AudioMixer::Master().currentSnapshot(), "Menu");
    EXPECT_EQ(recorder->Count<ChangeMusicLevel>(), 0);  // setting the sliders is not a change
}

// The music slider drives MusicLevel and MenuMusicLevel, the effects slider SFXLevel and UILevel.
TEST_F(MenuAudioTest, StoredLevelsAreReadAndASliderSetsBothItsGroups) {
    auto& store = KeyValueStore::Default();
    store.SetFloat("MusicLevel", 0.1f);
    store.SetFloat("SFXVolume", 1.0f);
    store.SetString("audiosettingsMusic",
                    R"({"MusicVolume":-3,"MusicSliderValue":0.5,"SFXVolume":-1,"SFXSliderValue":0.7})");
    auto* manager = Manager();
    EXPECT_FLOAT_EQ(Level("MusicLevel"), -25.0f);
    EXPECT_FLOAT_EQ(Level("MenuMusicLevel"), -25.0f);
    EXPECT_FLOAT_EQ(Level("SFXLevel"), 0.0f);
    // The JSON record is loaded, yet the levels come from the separate keys: SFXVolume 1.0 gave 0
    // dB above, not the level for 0.7.
    EXPECT_FLOAT_EQ(manager->audioSettings.SFXSliderValue, 0.7f);
    manager->sfxSlider.Get()->SliderValue(0.1f);  // a change of the slider itself
    EXPECT_FLOAT_EQ(Level("SFXLevel"), -25.0f);
    EXPECT_FLOAT_EQ(Level("UILevel"), -25.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("SFXVolume"), 0.1f);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicLevel"), 0.1f);
}

// A drag is judged by comparing the value at release with the value at press, in either direction:
// 0.5 to 0.505 moves 0.005 and is not reported, 0.3 to 0.28 moves 0.02 and is.
TEST_F(MenuAudioTest, OnlyADragThatMovesTheValueByMoreThanAHundredthIsResearchData) {
    auto* manager = Manager();
    struct Case {
        float from, to;
        int events;
    };
    engine::PointerEventData press;
    for (const auto& c :
         std::vector<Case>{{0.5f, 0.505f, 0}, {0.5f, 0.52f, 1}, {0.3f, 0.28f, 1}, {0.4f, 0.4f, 0}}) {
        recorder->Clear();
        auto* music = manager->musicSlider.Get();
        auto* sfx = manager->sfxSlider.Get();
        // Set before the press, so this jump from the previous case's value is not part of the
        // drag and raises nothing.
        music->SliderValue(c.from);
        sfx->SliderValue(c.from);
        music->OnPointerDown(press);
        sfx->OnPointerDown(press);
        music->SliderValue(c.to);
        sfx->SliderValue(c.to);
        music->OnPointerUp(press);
        sfx->OnPointerUp(press);
        ASSERT_EQ(recorder->Count<ChangeMusicLevel>(), c.events) << c.from << " -> " << c.to;
        ASSERT_EQ(recorder->Count<ChangeSfXLevel>(), c.events) << c.from << " -> " << c.to;
        if (c.events) {
            EXPECT_FLOAT_EQ(recorder->All<ChangeMusicLevel>()[0].MusicLevel, c.to);
            EXPECT_FLOAT_EQ(recorder->All<ChangeSfXLevel>()[0].sfxLevel, c.to);
        }
    }
}

// The checks sit on both sides of each moment. After the start event the fade-out is still audible
// at 1 s and finished by 3.1 s; after the end event Star1 is absent at 2.9 s and played by 3.1 s,
// and the volumes set at the top are back by 10.1 s.
TEST_F(MenuAudioTest, StartingAGameFadesTheMenuOutAndEndingOneBringsTheResultsSounds) {
    auto* manager = Manager();
    auto* music = manager->MenuMusicPlayer.Get();
    auto* mumble = manager->FeedbackMumblePlayer.Get();
    music->volume = 0.2f;
    music->Play();
    mumble->volume = 0.15f;
    EXPECT_TRUE(mumble->isPlaying());  // started with the manager

    QEventManager::instance().Raise(StartGameEvent{});
    world.StepSeconds(1.0);
    EXPECT_EQ(AudioMixer::Master().currentSnapshot(), "Standard");
    EXPECT_GT(music->volume, 0.0f);
    world.StepSeconds(2.1);
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(mumble->isPlaying());

    engine::AudioEngine::ClearPlayed();
    QEventManager::instance().Raise(EndGameEvent{});
    // No time has passed since the event, so the snapshot, both players and the drum roll must
    // react inside Raise.
    EXPECT_EQ(AudioMixer::Master().currentSnapshot(), "Menu");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(mumble->isPlaying());
    EXPECT_EQ(CountPlayed("DrumRoll"), 1);
    world.StepSeconds(2.9);
    EXPECT_EQ(CountPlayed("Star1"), 0);
    world.StepSeconds(0.2);
    EXPECT_EQ(CountPlayed("Star1"), 1);
    world.StepSeconds(7.0);
    EXPECT_NEAR(music->volume, 0.2f, 1e-4);
    EXPECT_NEAR(mumble->volume, 0.15f, 1e-4);
}

// Going down, the fade is under way at 1 s and complete by 2.1 s; coming back it must also be
// complete within 2.1 s.
TEST_F(MenuAudioTest, AVideoSilencesEffectsAndMenuMusicAndClosingItBringsThemBack) {
    auto* manager = Manager();
    const float sfx = manager->SFXVolume, music = manager->MusicVolume;
    QEventManager::instance().Raise(VideoPlayerPlay{});
    world.StepSeconds(1.0);
    EXPECT_LT(Level("SFXLevel"), sfx);
    EXPECT_GT(Level("SFXLevel"), -80.0f);
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Level("SFXLevel"), -80.0f);
    EXPECT_FLOAT_EQ(Level("MenuMusicLevel"), -80.0f);
    EXPECT_NEAR(Level("MusicLevel"), music, 1e-4);  // the kitchen's music group is left alone
    QEventManager::instance().Raise(VideoPlayerClosed{});
    world.StepSeconds(2.1);
    EXPECT_NEAR(Level("SFXLevel"), sfx, 1e-4);
    EXPECT_NEAR(Level("MenuMusicLevel"), music, 1e-4);
}

// The clips are compared as one list, so their order counts and an extra one fails. With newStars
// at 2 the clip is Star3, one number above it.
TEST_F(MenuAudioTest, ResultsEffectsAndTheRisingCompletionBar) {
    auto* manager = Manager();
    engine::AudioEngine::ClearPlayed();
    StarAwarded star;
    star.newStars = 2;
    QEventManager::instance().Raise(star);
    QEventManager::instance().Raise(EndScreenBackgroundClick{});
    QEventManager::instance().Raise(CompletionBarActivated{});
    EXPECT_EQ(engine::AudioEngine::PlayedClipNames(),
              (std::vector<std::string>{"Star3", "PageTurn", "sliderIncreaseAudioClip"}));
    auto* feedback = manager->MenuFeedbackSFX.Get();
    world.StepSeconds(1.0);
    EXPECT_GT(feedback->pitch, 1.0f);
    EXPECT_LT(feedback->pitch, 2.0f);  // in-cubic: slow first
    // By 2.1 s the rise is over and the pitch is back at 1, so later clips on this player are not
    // raised.
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(feedback->pitch, 1.0f);
}

// The new layout holds a single object and no manager, so the music can only come from the manager
// made beforehand, which has to outlive the scene change.
TEST_F(MenuAudioTest, TheStartMenuLoadingBringsTheMenuMusicUp) {
    auto* manager = Manager();
    world.RegisterLayout("StartMenuScene", R"({"objects": [{"name": "Menu"}]})");
    engine::SceneManager::LoadScene("StartMenuScene");
    world.StepFrames(1);
    auto* music = manager->MenuMusicPlayer.Get();
    ASSERT_NE(music, nullptr);  // the manager survived the load
    EXPECT_TRUE(music->isPlaying());
    world.StepSeconds(10.1);
    EXPECT_NEAR(music->volume, 0.2f, 1e-4);
}

TEST_F(MenuAudioTest, OneShotButtonsShareOnePlayerThatCutsOffItsLastClip) {
    auto* button = world.CreateObject("Button");
    auto* oneShot = button->AddComponent<PlayOneShotButton>();
    oneShot->clip = "UIClick";
    world.StepFrames(1);
    engine::PointerEventData click;
    engine::ExecuteEvents::Execute(button, click, engine::EventKind::PointerClick);
    engine::ExecuteEvents::Execute(button, click, engine::EventKind::PointerClick);
    EXPECT_EQ(CountPlayed("UIClick"), 2);
    auto* player = AudioOneShotPlayer::Instance();
    EXPECT_EQ(player->name(), "AudioOneShotPlayer");
    // Held through a Ref, which reads as null once its object is destroyed; a plain pointer would
    // be left dangling.
    engine::Ref<engine::SceneObject> second(world.CreateWith<AudioOneShotPlayer>("Another")->gameObject());
    world.StepFrames(1);
    EXPECT_EQ(second.Get(), nullptr);  // a second player takes itself away
    EXPECT_EQ(AudioOneShotPlayer::Instance(), player);
}

// The setters used here save at once, which is why no unsaved changes remain. A language outside
// the first four is ignored: French leaves English in place, German is taken.
TEST_F(MenuAudioTest, MenuOptionsKeepTheirSettingsAndOnlyTheFirstFourLanguages) {
    auto& store = KeyValueStore::Default();
    store.SetFloat("SoundVolume", 0.3f);
    auto* manager = world.CreateWith<MenuOptionsManager>("MenuOptionsManager");
    auto& options = *manager->menuOptions;
    EXPECT_FALSE(options.HasPlayed());
    EXPECT_FLOAT_EQ(options.SoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(options.MusicVolume(), 0.0f);  // absent
    EXPECT_TRUE(store.HasKey("MusicVolume"));
    float heard = -1.0f;
    options.OnMusicVolumeChanged.Add([&](float v) { heard = v; });
    options.MusicVolume(0.8f);
    options.HasPlayed(true);
    EXPECT_FLOAT_EQ(heard, 0.8f);
    EXPECT_EQ(store.GetInt("HasPlayed"), 1);
    EXPECT_FALSE(store.HasUnsavedChanges());
    options.CurrentLanguage(Orv::LocalizationLanguage::French);
    EXPECT_EQ(Orv::Localization::language(), Orv::LocalizationLanguage::English);
    options.CurrentLanguage(Orv::LocalizationLanguage::German);
    EXPECT_EQ(Orv::Localization::language(), Orv::LocalizationLanguage::German);
}

}  // namespace
