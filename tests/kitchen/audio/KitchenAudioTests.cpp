/*
 * Runs the kitchen's audio manager on simulated time and checks which clips it plays, when, and at
 * what volume and pitch. The fixture builds a level timer, then the manager, and steps one frame.
 * Tests about the running clock raise StartGameEvent after that and step the world. Results are
 * read from the audio engine's record of played clips, from the manager's own players, from the
 * mixer and from the key-value store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "audio/VolumeModel.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/platform/Random.h"
#include "kitchen/audio/AudioManager.h"
#include "kitchen/audio/Radio.h"
#include "kitchen/audio/VolumeFollowRadio.h"
#include "kitchen/level/GameTimer.h"
#include "telemetry/QEventManager.h"
#include "tests/support/KitchenBuilding.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace Game::Scripts::V2;
using engine::AudioClip;
using engine::AudioEngine;

// Builds a mono clip at 8000 samples a second, so 3 s make 24000 samples. The default amplitude
// gives silence, which is enough where only the name and length matter.
std::shared_ptr<AudioClip> Clip(std::string name, double seconds, float amplitude = 0.0f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 8000), amplitude);
    return std::make_shared<AudioClip>(std::move(name), 1, 8000, std::move(samples));
}

// Counts over the whole record, so the result grows during a test and is not the number of plays
// since the last call.
int CountPlayed(const std::string& clip) {
    int n = 0;
    for (const auto& p : AudioEngine::Played()) n += p.clip == clip ? 1 : 0;
    return n;
}

// The kitchen's audio manager over a level timer, no kitchen around it.
class KitchenAudio : public ::testing::Test {
protected:
    // The store lives in memory and starts without keys, which lets a test see the defaults the
    // manager writes. It is replaced before any manager exists, and the fixed seed makes the
    // random draws the same on every run.
    KitchenAudio() {
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        engine::Random::SeedGlobal(7);
    }

    // The manager is handed no pointer to the timer, so the timer is finished and active before
    // the manager is created. The frame at the end lets both of them start.
    AudioManager* Manager(float gameSeconds, float overSeconds) {
        auto* clock = world.CreateObject("Timer");
        clock->SetActive(false);  // woken with its fields set, as a layout does
        timer = clock->AddComponent<GameTimer>();
        timer->gameTimeSeconds = gameSeconds;
        timer->overTimeSeconds = overSeconds;
        clock->SetActive(true);
        manager = world.CreateWith<AudioManager>("AudioManager");
        world.StepFrames(1);
        return manager;
    }
    // Call this after Manager, so that the timer and the manager are there to hear the event.
    void StartCountdown() { QEventManager::instance().Raise(StartGameEvent{}); }

    test_support::TestWorld world;
    // Both pointers refer to components of objects in the world and stay null until Manager is
    // called.
    GameTimer* timer = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(KitchenAudio, DrawingWithoutRepetitionNeverRepeatsAndOneClipAlwaysPlays) {
    auto* m = Manager(0, 0);
    AudioManager::ClipList three{Clip("A", 1), Clip("B", 1), Clip("C", 1)};
    AudioManager::Clip last;
    std::map<std::string, int> drawn;
    std::string previous;
    // With 300 draws each of the three clips should come up about 100 times. Asking for more than
    // 60 leaves room for chance but catches a clip that is neglected.
    for (int i = 0; i < 300; ++i) {
        auto clip = m->PlayRandomClipFromList(three, last);
        ASSERT_NE(clip->name(), previous) << "draw " << i;
        previous = clip->name();
        ++drawn[previous];
    }
    EXPECT_EQ(drawn.size(), 3u);
    for (const auto& [name, n] : drawn) EXPECT_GT(n, 60) << name;
    // With one clip the rule against repeats has to give way, or nothing could be played after the
    // first draw.
    AudioManager::ClipList one{Clip("Only", 1)};
    AudioManager::Clip lastOne;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m->PlayRandomClipFromList(one, lastOne)->name(), "Only");
}

TEST_F(KitchenAudio, TwoMusicTracksAlternateStrictlyEachAfterATwoSecondPause) {
    // The tracks are registered before the manager is created, so they are there when it starts.
    engine::AudioClips::Register("MusicTracks", {Clip("Track1", 3), Clip("Track2", 3)});
    Manager(600, 600);
    StartCountdown();
    world.StepSeconds(30);
    std::vector<std::string> tracks;
    // Only the music player's entries count, since the record also holds clips from other sources.
    for (const auto& p : AudioEngine::Played())
        if (p.source == "MusicPlayer") tracks.push_back(p.clip);
    // One round takes 2 s of pause and 3 s of music, so tracks start near 2, 7, 12, 17, 22 and 27
    // s. That makes six, and the limits allow one either way.
    ASSERT_GE(tracks.size(), 5u);  // 30 s of 3 s tracks with 2 s between them
    EXPECT_LE(tracks.size(), 7u);
    // With just two tracks, never repeating the previous one is the same as strict alternation.
    for (std::size_t i = 1; i < tracks.size(); ++i) EXPECT_NE(tracks[i], tracks[i - 1]) << i;
}

TEST_F(KitchenAudio, BellsRingAtThreeQuartersHalfAndAQuarterOfTheTimeOnceEach) {
    Manager(60, 60);
    StartCountdown();
    // Steps the time first and then returns all bells so far, so the expected numbers run from 0
    // up to 3 and never fall back.
    auto bellsAt = [&](double seconds) {
        world.StepSeconds(seconds);
        return CountPlayed("TimerBell");
    };
    EXPECT_EQ(bellsAt(14.8), 0);  // 45.2 s left
    EXPECT_EQ(bellsAt(0.4), 1);   // below 45
    EXPECT_EQ(CountPlayed("TimerBellFinalSeconds"), 0);
    EXPECT_FLOAT_EQ(manager->MusicPlayer.Get()->pitch, 1.0f);
    EXPECT_EQ(bellsAt(14.6), 1);  // 30.2 s left
    EXPECT_EQ(bellsAt(0.4), 2);   // below 30: the final seconds begin too
    EXPECT_EQ(CountPlayed("TimerBellFinalSeconds"), 1);
    EXPECT_TRUE(manager->TickTockLoopPlayer.Get()->isPlaying());
    EXPECT_EQ(bellsAt(14.6), 2);
    EXPECT_EQ(bellsAt(0.4), 3);  // below 15
    // Per-frame steps: 0.0002 a frame for the ~912 frames since 30 s were left.
    EXPECT_NEAR(manager->MusicPlayer.Get()->pitch, 1.0f + 0.0002f * 15.2f * 60, 0.01f);
    // The loop starts silent and grows by the same step as the pitch: 912 frames * 0.0002 = 0.18,
    // while the music's pitch goes from 1.0 to about 1.18.
    EXPECT_NEAR(manager->TickTockLoopPlayer.Get()->volume, 0.0002f * 15.2f * 60, 0.01f);
    for (const auto& p : AudioEngine::Played())
        if (p.clip == "TimerBell") {
            EXPECT_FLOAT_EQ(p.volume, 0.3f);
        }
    // About 14.8 s were left, so these 20 s end the normal time and run some 5 s into the
    // overtime.
    EXPECT_EQ(bellsAt(20), 3);  // the clock shows its overtime: no bell again
}

TEST_F(KitchenAudio, TheEggTimerRingsOnceWhenTheTimeLeftFallsBelowZeroAndTheMusicStops) {
    Manager(2, -1);  // a clock that shows negative time once it has run out
    StartCountdown();
    world.StepSeconds(3);  // the first track starts after its 2 s pause
    EXPECT_EQ(CountPlayed("EggTimer"), 1);
    EXPECT_TRUE(manager->TimeRanOut);
    EXPECT_FALSE(manager->MusicPlayer.Get()->isPlaying());
    // The time left stays below zero for five more seconds, so the ring must depend on crossing
    // zero and not on being below it.
    world.StepSeconds(5);
    EXPECT_EQ(CountPlayed("EggTimer"), 1);
    EXPECT_FALSE(manager->MusicPlayer.Get()->isPlaying());  // no new track once the time ran out
}

// The mixer receives decibels and the store keeps the plain slider value: 20 * log10(0.1) = -20,
// and 20 * log10(0.01) = -40.
TEST_F(KitchenAudio, AdjustersUseTwentyTimesTheLogarithmAndStoreTheirKeys) {
    auto* m = Manager(0, 0);
    auto& store = engine::KeyValueStore::Default();
    EXPECT_FLOAT_EQ(store.GetFloat("SFXVolume"), 0.5f);  // written at start when absent
    EXPECT_FLOAT_EQ(store.GetFloat("MusicLevel"), 0.5f);
    m->AdjustSFXVolume(0.1f);
    m->AdjustMusicVolume(0.01f);
    // Neither expected level is zero, so a parameter that the mixer does not fill in cannot pass
    // the checks.
    float sfx = 0.0f, music = 0.0f;
    engine::AudioMixer::Master().GetFloat("SFXLevel", sfx);
    engine::AudioMixer::Master().GetFloat("MusicLevel", music);
    EXPECT_FLOAT_EQ(sfx, -20.0f);
    EXPECT_FLOAT_EQ(music, -40.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("SFXVolume"), 0.1f);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume"), 0.01f);
    // The manager's value is still untouched here and gives a pitch of 1.5. The top of the range
    // gives 2.0.
    m->MusicSpeed();
    EXPECT_FLOAT_EQ(m->MusicPlayer.Get()->pitch, 1.5f);
    m->value = 500.0f;  // clamped to the range
    m->MusicSpeed();
    EXPECT_FLOAT_EQ(m->MusicPlayer.Get()->pitch, 2.0f);
}

TEST_F(KitchenAudio, AVideoFadesTheMusicOutAndClosingItBringsItBackToAFifth) {
    auto* m = Manager(0, 0);
    auto* music = m->MusicPlayer.Get();
    // A known starting volume. It also shows that closing the video leads to 0.2 and not back to
    // this 1.0.
    music->volume = 1.0f;
    QEventManager::instance().Raise(VideoPlayerPlay{});
    world.StepSeconds(2.0);
    EXPECT_GT(music->volume, 0.0f);
    EXPECT_LT(music->volume, 1.0f);
    // After 4.1 s in all the fade is complete. The check at 2 s only asks that it is under way, so
    // a jump straight to silence would fail.
    world.StepSeconds(2.1);
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    QEventManager::instance().Raise(VideoPlayerClosed{});
    world.StepSeconds(3.1);
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
}

TEST_F(KitchenAudio, TheRadioReportsAPressAndPulsesWithTheMusic) {
    auto* m = Manager(0, 0);
    auto* recorder = world.CreateWith<test_support::BusRecorder>("Recorder");
    recorder->Listen<RadioClickedEvent>();
    auto* radio = world.CreateWith<Radio>("Radio");
    auto* pulse = world.CreateWith<VolumeFollowRadio>("Pulse");
    // The radio and the pulse get one frame to start before the press arrives.
    world.StepFrames(1);
    engine::PointerEventData press;
    // The press goes straight to the radio's object, with no camera or screen position involved.
    engine::ExecuteEvents::Execute(radio->gameObject(), press, engine::EventKind::PointerDown);
    EXPECT_EQ(recorder->Count<RadioClickedEvent>(), 1);

    world.StepFrames(30);  // silence: the radio settles at 0.7
    EXPECT_NEAR(radio->transform()->localScale().x, 0.7f, 0.01f);
    auto* music = m->MusicPlayer.Get();
    // The figures follow from a sum of squares: 512 * 0.5 * 0.5 = 128. A volume of 0.1 scales each
    // sample, so its square shrinks by 0.01, which leaves 1.28. The clip lasts 10 s and is still
    // sounding when the scale is read.
    music->clip = Clip("Loud", 10, 0.5f);  // 512 samples of 0.5: s = 128
    music->volume = 0.1f;                  // ... at a tenth: s = 1.28
    music->Play();
    world.StepFrames(30);
    EXPECT_NEAR(radio->transform()->localScale().x, 0.7f + 0.1f * 1.28f, 0.01f);
    // The pulse reaches the same size as the radio: 0.7 + 0.1 * 1.28 = 0.828.
    EXPECT_NEAR(pulse->newScale.y, 0.828f, 0.01f);
    EXPECT_FLOAT_EQ(pulse->newScale.z, 0.0f);
}

}  // namespace
