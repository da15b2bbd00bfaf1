/*
 * Checks Ogg Vorbis decoding, first by calling the decoder on a file directly and then through the
 * whole chain of manifest, clip lookup, source, mixer and captured WAV. Both tests judge the sound
 * by its peak, which should stay near the half scale of the sample tone. Temporary files carry the
 * process id in their names and are removed at the end.
 */
#include <filesystem>
#include <fstream>

#include "engine/audio/OggVorbisDecoder.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/platform/Resources.h"
#include "tests/engine_audio/AudioFixture.h"

using namespace engine;
using audio_test::AudioTest;

namespace {
// A half-second 440 Hz sine at half scale, mono, 22.05 kHz (made with sox).
const std::filesystem::path kTone =
    std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/engine_audio/data/tone.ogg";
}  // namespace

TEST_F(AudioTest, OggVorbisFilesDecodeAndOtherFilesDoNot) {
    auto clip = OggVorbisDecoder::Decode(kTone, "Tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    // Length and peak are compared loosely because Vorbis is lossy and does not give back the
    // exact input samples.
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
    float peak = 0.0f;
    for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.03f);

    const auto notOgg =
        std::filesystem::temp_directory_path() / ("velmora-not-ogg-" + std::to_string(::getpid()));
    std::ofstream(notOgg) << "RIFF but not really";
    // A file with other content and a file that does not exist both give a null clip, so callers
    // test the pointer.
    EXPECT_EQ(OggVorbisDecoder::Decode(notOgg, "X"), nullptr);
    EXPECT_EQ(OggVorbisDecoder::Decode(notOgg.string() + ".absent", "X"), nullptr);
    std::filesystem::remove(notOgg);
}

TEST_F(AudioTest, ACapturedRunDecodesThePackagedClipsItPlays) {
    const auto root =
        std::filesystem::temp_directory_path() / ("velmora-decode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "audio");
    std::filesystem::copy_file(kTone, root / "audio/Tone.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(root / "audio/manifest.json")
        << R"({"version": 1, "clips": {"Tone": {"files": ["Tone.ogg"], "group": "ui", "seconds": [0.5]}}})";
    Resources::SetRoot(root);
    const auto wav = root / "run.wav";
    auto output = std::make_shared<SilentAudioOutput>(wav.string());
    // Installed before the lookup, so the clip is fetched while a capturing output is in place;
    // the test then requires it to carry decoded samples.
    AudioEngine::SetOutput(output);
    auto clip = AudioClips::Get("Tone");
    Resources::SetRoot({});
    ASSERT_TRUE(clip->hasSamples());
    auto* s = Source();
    s->clip = clip;
    // The group from the manifest is handed to the source explicitly here, so the sound is mixed
    // in the clip's own group.
    s->output = clip->group;
    s->Play();
    world.StepSeconds(1.0);
    output->Finish();
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The WAV lies inside this directory, so it has to be read into memory before the removal.
    std::filesystem::remove_all(root);
    int peak = 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(
            peak,
            std::abs(static_cast<int>(static_cast<std::int16_t>(
                static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)))));
    // The tone's half scale should come through the mix unchanged, a peak of about 16384 out of
    // 32767.
    EXPECT_NEAR(peak / 32767.0, 0.5, 0.03);
}
