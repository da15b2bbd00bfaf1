/*
 * Exercises audio sources, volume and pitch tweens, clip lookup and WAV capture by moving
 * simulated time forward by hand. A test typically gives a source a clip, often a generated tone,
 * starts it, steps the fixture's world, and then reads the outcome from the source, the record of
 * started sounds, the log or the captured bytes. The resource root and the audio output are set
 * through static calls, so the order of setting, using and resetting them matters. Tests that
 * redirect the resource root put it back before they check results.
 */
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioTweens.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/platform/Resources.h"
#include "engine/tween/Ease.h"
#include "tests/engine_audio/AudioFixture.h"

using namespace engine;
using audio_test::AudioTest;
using audio_test::Tone;

TEST_F(AudioTest, AClipPlaysForItsLengthScaledByPitchAndLoopsWhenAsked) {
    struct Case {
        float pitch;
        bool loop;
        double after;
        bool playing;
    };
    // Each unlooped pair brackets the end of a one-second tone: at pitch 2 it lasts 1.0 / 2 = 0.5
    // s, so it still plays at 0.45 and is over at 0.55. The looped row looks in the fourth pass.
    for (const auto& c : std::vector<Case>{
             {1.0f, false, 0.9, true},
             {1.0f, false, 1.1, false},
             {2.0f, false, 0.45, true},
             {2.0f, false, 0.55, false},
             {1.0f, true, 3.3, true},
         }) {
        auto* s = Source();
        s->clip = Tone("Beep", 1.0);
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        world.StepSeconds(c.after);
        EXPECT_EQ(s->isPlaying(), c.playing)
            << "pitch " << c.pitch << " loop " << c.loop << " after " << c.after;
        // The looping row is still playing here, so this also proves that Stop ends a loop at
        // once, with no step in between.
        s->Stop();
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(AudioTest, DelayedStartIsRecordedWhenItBegins) {
    auto* s = Source("FridgeSource");
    s->clip = Tone("FridgeClose", 0.3);
    s->volume = 0.4f;
    // The delay and the 0.3 s tone together end at 0.5 s. The checks fall at 0.1 (waiting), 0.25
    // (sounding) and 0.55 (over).
    s->PlayDelayed(0.2f);
    EXPECT_TRUE(s->isPlaying());  // waiting counts as playing
    world.StepSeconds(0.1);
    // The record is written when the sound begins, not when the delayed start is requested.
    EXPECT_TRUE(Played().empty());
    world.StepSeconds(0.15);
    ASSERT_EQ(Played(), std::vector<std::string>{"FridgeClose"});
    EXPECT_EQ(AudioEngine::Played().front().source, "FridgeSource");
    EXPECT_FLOAT_EQ(AudioEngine::Played().front().volume, 0.4f);
    world.StepSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheOwnClipAtTheirScaleAndPlayReplacesTheOwnClip) {
    auto* s = Source();
    s->clip = Tone("Music", 5.0);
    s->volume = 0.5f;
    s->pitch = 1.2f;
    s->Play();
    s->PlayOneShot(Tone("Chop", 0.2), 0.7f);
    s->PlayOneShot(Tone("Chop", 0.2), 0.7f);
    // Long enough for both shots to end (0.2 / 1.2 is about 0.17 s), so a source that still plays
    // afterwards does so because of its own clip.
    world.StepSeconds(0.5);
    const auto& played = AudioEngine::Played();
    // The own clip comes first and the two shots follow, which makes index 1 the first shot. The
    // size is asserted because the next lines index into the record.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_TRUE(played[1].oneShot);
    // A shot's scale multiplies the source volume: 0.5 * 0.7 = 0.35. The pitch is taken over from
    // the source unchanged.
    EXPECT_FLOAT_EQ(played[1].volume, 0.35f);
    EXPECT_FLOAT_EQ(played[1].pitch, 1.2f);
    EXPECT_TRUE(s->isPlaying());
    // The time is a position in the clip, not elapsed time: half a second at pitch 1.2 is 0.6 s
    // into the music.
    EXPECT_NEAR(s->time(), 0.5 * 1.2, 0.03);
    s->Play();  // from the start again
    EXPECT_NEAR(s->time(), 0.0, 1e-9);
}

TEST_F(AudioTest, OutputSamplesAreTheLatestPlayedAtTheSourceVolume) {
    auto* s = Source();
    s->clip = Tone("Music", 2.0, 0.5f, 100.0);
    s->volume = 0.5f;
    std::vector<float> samples(512);
    s->GetOutputData(samples, 0);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 0.0f);  // nothing plays
    s->Play();
    world.StepSeconds(0.5);
    s->GetOutputData(samples, 0);
    // The wave swings both ways, so the peak is taken over absolute values. The tone's 0.5
    // amplitude at volume 0.5 gives 0.25.
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.25f, 0.01f);
}

TEST_F(AudioTest, TweensFadeTheVolumeAndDieWithTheSource) {
    auto* s = Source();
    s->clip = Tone("Music", 10.0);
    s->Play();
    // With linear easing the halfway value is the plain mean of start and target, (1.0 + 0.2) / 2
    // = 0.6, which the first check expects.
    AudioTweens::Fade(*s, 0.2f, 1.0f).SetEase(Ease::Linear);
    world.StepSeconds(0.5);
    EXPECT_NEAR(s->volume, 0.6f, 0.03f);
    // 1.1 s have now passed, more than the one-second fade, so the volume must sit exactly on the
    // target and no longer near it.
    world.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(s->volume, 0.2f);
    // This tween still has its whole second to run when its source is destroyed, so the step below
    // falls in the middle of it.
    AudioTweens::Pitch(*s, 3.0f, 1.0f);
    Destroy(s->gameObject());
    world.StepSeconds(0.5);  // no write into the destroyed source
}

TEST_F(AudioTest, AMissingManifestIsToldOnceAndEveryClipPlaysSilence) {
    // The directory is not created here, so the manifest cannot be found under it.
    Resources::SetRoot(std::filesystem::temp_directory_path() / "velmora-no-audio-here");
    test_support::LogRecorder log;
    auto a = AudioClips::Get("FridgeOpen");
    auto b = AudioClips::Get("FridgeOpen");
    auto list = AudioClips::List("CatClips");
    Resources::SetRoot({});
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->hasSamples());
    EXPECT_DOUBLE_EQ(a->length(), AudioClips::kMissingSeconds);
    // An unknown list still holds one clip, so code that picks an element from it has something to
    // pick.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(log.Count(LogSeverity::Information, "no audio/manifest.json"), 1);
    // Three lookups leave a single line in the log: the missing manifest is reported, and the
    // clips asked for are not reported one by one as well.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioTest, TheManifestGivesListsLengthsAndGroupsWithoutDecodingHeadless) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto root =
        std::filesystem::temp_directory_path() / ("velmora-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "audio");
    // The entries of "seconds" pair with "files" by position, so the second cat clip gets 0.7. The
    // path of "Sneaky" climbs out of the audio directory and serves the missing-file check.
    std::ofstream(root / "audio/manifest.json") << R"({"version": 1, "clips": {
        "CatClips": {"files": ["CatClips_1.ogg", "CatClips_2.ogg", "CatClips_3.ogg"], "loop": false,
                     "group": "sfx", "seconds": [0.5, 0.7, 0.9]},
        "MenuMusic": {"files": ["MenuMusic.ogg"], "loop": true, "group": "menu_music", "seconds": [30]},
        "Sneaky": {"files": ["../../etc/passwd"], "seconds": [2]}}})";
    // A clip the manifest does not name is told once, as a packaging fault.
    for (auto f : {"CatClips_1.ogg", "CatClips_2.ogg", "CatClips_3.ogg", "MenuMusic.ogg"})
        std::ofstream(root / "audio" / f) << "not decoded headless";
    Resources::SetRoot(root);
    test_support::LogRecorder log;
    auto cats = AudioClips::List("CatClips");
    auto music = AudioClips::Get("MenuMusic");
    auto sneaky = AudioClips::Get("Sneaky");
    // Asked for twice so that the count below can show one warning per name, not one per lookup.
    AudioClips::Get("Absent");
    AudioClips::Get("Absent");
    // From here on the checks use the clips already fetched; their names, lengths and groups must
    // hold without the files.
    Resources::SetRoot({});
    std::filesystem::remove_all(root);
    ASSERT_EQ(cats.size(), 3u);
    EXPECT_EQ(cats[2]->name(), "CatClips_3");
    EXPECT_DOUBLE_EQ(cats[1]->length(), 0.7);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->group, AudioGroup::MenuMusic);
    EXPECT_TRUE(log.Contains("missing clip file audio/../../etc/passwd"));
    // A clip whose file is reported missing still keeps the length the manifest gives it.
    EXPECT_DOUBLE_EQ(sneaky->length(), 2.0);
    EXPECT_EQ(log.Count(LogSeverity::Warning, "no clip named Absent"), 1);

    auto* s = world.CreateWith<AudioSource>("Menu");
    s->clip = music;
    s->Play();
    // One second past the clip's 30, so a source that looped would still be playing.
    world.StepSeconds(31);
    EXPECT_FALSE(s->isPlaying());  // the source's loop flag decides, not the clip's
}

TEST_F(AudioTest, ACapturedRunMixesGroupsAtTheirLevelsIntoAWavFile) {
    const auto file =
        std::filesystem::temp_directory_path() / ("velmora-capture-" + std::to_string(::getpid()) + ".wav");
    auto output = std::make_shared<SilentAudioOutput>(file.string());
    AudioEngine::SetOutput(output);
    // The mixer takes decibels: 20 * log10(0.5) is about -6.02 dB, which halves the amplitude. The
    // source below keeps its default output, and the expected peak shows that this level applies
    // to it.
    AudioMixer::Master().SetFloat("SFXLevel", 20.0f * std::log10(0.5f));
    auto* s = Source();
    s->clip = Tone("Tone", 1.0, 0.8f);
    s->Play();
    // Twice the tone's length, so the capture has to go on through the silence after the sound to
    // reach two seconds of frames.
    world.StepSeconds(2.0);
    // Finish comes before the file is read, so that the reader finds a completed WAV.
    output->Finish();
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    // After the 44 header bytes a frame takes 4 bytes: two channels of 16 bits. The count may be
    // off by a fiftieth, or 2 percent.
    const long frames = static_cast<long>((bytes.size() - 44) / 4);
    EXPECT_NEAR(frames, 2 * SilentAudioOutput::kRate, 2 * SilentAudioOutput::kRate / 50);
    int peak = 0;
    // Samples are stored low byte first. The unsigned casts stop a low byte of 0x80 or more from
    // spreading its sign into the high bits, and the cast to 16 bits then restores the sample's
    // own sign.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(
            peak,
            std::abs(static_cast<int>(static_cast<std::int16_t>(
                static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)))));
    EXPECT_NEAR(peak / 32767.0, 0.4, 0.01);  // 0.8 at half gain
}
