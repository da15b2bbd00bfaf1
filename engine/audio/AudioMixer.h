#pragma once
// The master mixer: the four groups, each with an exposed level in decibels ("SFXLevel",
// "MusicLevel", "MenuMusicLevel", "UILevel"), and the snapshots `Menu` and `Standard`, whose
// group levels add to the exposed ones. A group at -80 dB or below is silent.
//
//   auto& mixer = AudioMixer::Master();
//   mixer.SetFloat("MusicLevel", 25.0f * std::log10(0.1f));   // -25 dB
//   mixer.FindSnapshot("Menu")->... ; mixer.TransitionTo("Menu", 0.3f);
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"

namespace engine {

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;

    AudioMixer();
    static AudioMixer& Master();

    // False for a name that is not exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    static std::optional<AudioGroup> GroupOfParameter(std::string_view parameter);
    static std::string_view ParameterOfGroup(AudioGroup group);

    const AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    // Moves the snapshot levels to `name`'s over `seconds` (linearly in decibels); at once for 0.
    bool TransitionTo(std::string_view name, float seconds);
    const std::string& currentSnapshot() const { return target_.name; }
    // Advances a transition; the audio engine calls it every frame with the unscaled step.
    void Advance(double seconds);

    // The group's level: exposed + snapshot, in decibels, and as a linear gain (0 when silent).
    float GroupDb(AudioGroup group) const;
    float GroupGain(AudioGroup group) const;

    // Exposed levels to 0 dB, snapshot `Standard` at once.
    void Reset();

    static float DbToGain(float decibels);

private:
    std::array<float, kAudioGroupCount> exposed_{};
    std::vector<AudioMixerSnapshot> snapshots_;
    std::array<float, kAudioGroupCount> snapshotDb_{};
    std::array<float, kAudioGroupCount> from_{};
    AudioMixerSnapshot target_;
    double transitionSeconds_ = 0.0;
    double transitionElapsed_ = 0.0;
};

}  // namespace engine
