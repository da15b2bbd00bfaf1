/*
 * Holds interleaved samples with the length worked out from them, or a length alone for a silent
 * clip. SetSamples turns the second kind into the first in place, replacing the stated length with
 * the real one.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::max(1, channels)),
      sampleRate_(std::max(1, sampleRate)),
      samples_(std::move(samples)) {
    length_ = static_cast<double>(frames()) / sampleRate_;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->length_ = std::max(0.0, seconds);
    return clip;
}

void AudioClip::SetSamples(int channels, int sampleRate, std::vector<float> samples) {
    // At least 1 for both, as in the constructor, because frames() and the length divide by them.
    channels_ = std::max(1, channels);
    sampleRate_ = std::max(1, sampleRate);
    samples_ = std::move(samples);
    length_ = static_cast<double>(frames()) / sampleRate_;
}

long AudioClip::frames() const {
    // Integer division leaves out an incomplete last frame: 5 stereo samples are 2 frames.
    return static_cast<long>(samples_.size() / static_cast<std::size_t>(channels_));
}

float AudioClip::SampleAt(double seconds, int channel) const {
    if (samples_.empty() || seconds < 0.0) return 0.0f;
    const auto frame = static_cast<long>(seconds * sampleRate_);
    if (frame >= frames()) return 0.0f;
    // A channel past the last reads the last, so a mono clip gives the same sample for left and
    // right.
    const int c = std::clamp(channel, 0, channels_ - 1);
    return samples_[static_cast<std::size_t>(frame * channels_ + c)];
}

}  // namespace engine
