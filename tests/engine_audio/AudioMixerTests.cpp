/*
 * The tests set levels on the master mixer directly, by snapshot and by tween, then read them back
 * in decibels or as gain. The last two move only as the world is stepped.
 */
#include "engine/audio/AudioTweens.h"
#include "engine/tween/Ease.h"
#include "tests/engine_audio/AudioFixture.h"

using namespace engine;
using audio_test::AudioTest;

TEST_F(AudioTest, ExposedLevelsAreDecibelsAndMinusEightyIsSilence) {
    auto& mixer = AudioMixer::Master();
    struct Case {
        const char* parameter;
        AudioGroup group;
        float db;
        float gain;
    };
    // Gain is 10^(dB/20), so -20 dB gives 0.1. By that formula -80 dB would give 0.0001, but the
    // floor must be true silence, and the 1e-6 tolerance tells them apart. -200 reads back as -80.
    for (const auto& c : std::vector<Case>{
             {"SFXLevel", AudioGroup::SFX, 0.0f, 1.0f},
             {"MusicLevel", AudioGroup::Music, -20.0f, 0.1f},
             {"MenuMusicLevel", AudioGroup::MenuMusic, -80.0f, 0.0f},
             {"UILevel", AudioGroup::UI, -200.0f, 0.0f},
         }) {
        EXPECT_TRUE(mixer.SetFloat(c.parameter, c.db));
        float read = 1.0f;
        EXPECT_TRUE(mixer.GetFloat(c.parameter, read));
        EXPECT_FLOAT_EQ(read, std::max(c.db, -80.0f)) << c.parameter;
        EXPECT_NEAR(mixer.GroupGain(c.group), c.gain, 1e-6) << c.parameter;
    }
    EXPECT_FALSE(mixer.SetFloat("MasterLevel", 0.0f));
    float unused = 0.0f;
    EXPECT_FALSE(mixer.GetFloat("MasterLevel", unused));
}

TEST_F(AudioTest, SnapshotsMoveOverTheirTransitionTime) {
    auto& mixer = AudioMixer::Master();
    EXPECT_EQ(mixer.currentSnapshot(), "Standard");
    EXPECT_FALSE(mixer.TransitionTo("Loud", 1.0f));
    ASSERT_TRUE(mixer.TransitionTo("Menu", 0.3f));
    world.StepSeconds(0.15);
    // Half of the 0.3 s has passed, so Music is halfway from 0 to -6 dB.
    EXPECT_NEAR(mixer.GroupDb(AudioGroup::Music), -3.0f, 0.3f);
    world.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(mixer.GroupDb(AudioGroup::Music), -6.0f);
    EXPECT_FLOAT_EQ(mixer.GroupDb(AudioGroup::MenuMusic), 0.0f);
    // A zero transition time applies at once, without a step.
    mixer.TransitionTo("Standard", 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupDb(AudioGroup::Music), 0.0f);
}

TEST_F(AudioTest, AParameterAnimatesThroughTheTweenLayer) {
    auto& mixer = AudioMixer::Master();
    mixer.SetFloat("SFXLevel", -10.0f);
    AudioTweens::SetFloat(mixer, "SFXLevel", -80.0f, 2.0f).SetEase(Ease::InOutExpo);
    world.StepSeconds(1.0);
    float mid = 0.0f;
    mixer.GetFloat("SFXLevel", mid);
    // InOutExpo is symmetric, so halfway from -10 to -80 is -45; it is steepest there, hence the
    // wide tolerance.
    EXPECT_NEAR(mid, -45.0f, 2.0f);
    world.StepSeconds(1.1);
    float end = 0.0f;
    mixer.GetFloat("SFXLevel", end);
    EXPECT_FLOAT_EQ(end, -80.0f);
}
