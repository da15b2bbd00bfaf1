#pragma once
// A decoded sound: interleaved float samples at their own rate. A clip may also be silent, with
// only a length (the headless mixer needs no samples, and a missing file plays silence).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioGroup.h"

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    // Silence that lasts `seconds`.
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    long frames() const;
    // Seconds at pitch 1.
    double length() const { return length_; }
    bool hasSamples() const { return !samples_.empty(); }
    const std::vector<float>& samples() const { return samples_; }

    // Fills a silent clip once its file is decoded (the browser decodes asynchronously): sources
    // playing it are heard from then on.
    void SetSamples(int channels, int sampleRate, std::vector<float> samples);

    // The sample of `channel` at `seconds` into the clip (nearest frame); 0 outside the clip.
    float SampleAt(double seconds, int channel) const;

    // What the manifest says of the clip: whether its source loops it, and its group.
    bool loop = false;
    AudioGroup group = AudioGroup::SFX;

private:
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 48000;
    double length_ = 0.0;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
