#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, kAudioGroupCount> kParameters = {"SFXLevel", "MusicLevel",
                                                                        "MenuMusicLevel", "UILevel"};

}  // namespace

AudioMixer::AudioMixer() {
    // The menu lowers the kitchen's music group (its own music has a group of its own); the
    // kitchen hears every group as the sliders set them. Lowered, not silenced: a kitchen started
    // straight from the command line (no start menu) still hears its music.
    AudioMixerSnapshot menu{"Menu", {}};
    menu.groupDb[static_cast<int>(AudioGroup::Music)] = -6.0f;
    snapshots_.push_back(menu);
    snapshots_.push_back(AudioMixerSnapshot{"Standard", {}});
    Reset();
}

AudioMixer& AudioMixer::Master() {
    static AudioMixer mixer;
    return mixer;
}

std::optional<AudioGroup> AudioMixer::GroupOfParameter(std::string_view parameter) {
    for (int i = 0; i < kAudioGroupCount; ++i)
        if (kParameters[static_cast<std::size_t>(i)] == parameter) return static_cast<AudioGroup>(i);
    return std::nullopt;
}

std::string_view AudioMixer::ParameterOfGroup(AudioGroup group) {
    return kParameters[static_cast<std::size_t>(group)];
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto group = GroupOfParameter(parameter);
    if (!group || !std::isfinite(decibels)) return false;
    AudioEngine::EnsureRunning();  // and so reset with the frame loop, as every audio state is
    exposed_[static_cast<std::size_t>(*group)] = std::clamp(decibels, kSilentDb, 20.0f);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    auto group = GroupOfParameter(parameter);
    if (!group) return false;
    decibels = exposed_[static_cast<std::size_t>(*group)];
    return true;
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : snapshots_)
        if (s.name == name) return &s;
    return nullptr;
}

bool AudioMixer::TransitionTo(std::string_view name, float seconds) {
    const auto* snapshot = FindSnapshot(name);
    if (!snapshot) return false;
    AudioEngine::EnsureRunning();  // the frame loop moves the transition
    from_ = snapshotDb_;
    target_ = *snapshot;
    transitionElapsed_ = 0.0;
    transitionSeconds_ = std::max(0.0f, seconds);
    if (transitionSeconds_ <= 0.0) snapshotDb_ = target_.groupDb;
    return true;
}

void AudioMixer::Advance(double seconds) {
    if (snapshotDb_ == target_.groupDb) return;
    transitionElapsed_ += seconds;
    const double t = transitionSeconds_ <= 0.0 ? 1.0 : std::min(1.0, transitionElapsed_ / transitionSeconds_);
    for (std::size_t i = 0; i < snapshotDb_.size(); ++i)
        snapshotDb_[i] = static_cast<float>(from_[i] + (target_.groupDb[i] - from_[i]) * t);
}

float AudioMixer::GroupDb(AudioGroup group) const {
    const auto i = static_cast<std::size_t>(group);
    return std::max(kSilentDb, exposed_[i] + snapshotDb_[i]);
}

float AudioMixer::GroupGain(AudioGroup group) const {
    return DbToGain(GroupDb(group));
}

float AudioMixer::DbToGain(float decibels) {
    if (decibels <= kSilentDb) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

void AudioMixer::Reset() {
    exposed_.fill(0.0f);
    target_ = *FindSnapshot("Standard");
    snapshotDb_ = target_.groupDb;
    from_ = snapshotDb_;
    transitionSeconds_ = transitionElapsed_ = 0.0;
}

}  // namespace engine
