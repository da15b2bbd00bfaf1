#pragma once
// A fresh world with the silent mixer, and clips made in code: a tone of a given length, so tests
// need no packaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace audio_test {

// A sine of `hz` at `amplitude`, mono at 8 kHz.
inline std::shared_ptr<engine::AudioClip> Tone(std::string name, double seconds, float amplitude = 0.5f,
                                               double hz = 440.0) {
    const int rate = 8000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    return std::make_shared<engine::AudioClip>(std::move(name), 1, rate, std::move(samples));
}

class AudioTest : public ::testing::Test {
protected:
    test_support::TestWorld world;

    engine::AudioSource* Source(std::string name = "Source") {
        return world.CreateWith<engine::AudioSource>(std::move(name));
    }
    static std::vector<std::string> Played() { return engine::AudioEngine::PlayedClipNames(); }
};

}  // namespace audio_test
