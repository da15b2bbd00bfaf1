/*
 * Keeps the sources, feeds, installed output and record of played sounds in one static state, and
 * drives them from a frame callback. Each frame the mixer's levels move first, then the output is
 * pumped; Render, RenderGroup and Advance are the ways to move the sources on. Sources and feeds
 * are not owned here: dead ones are dropped when the lists are next walked. Registering a source,
 * adding a feed or setting an output hooks the callback again after a frame-loop reset.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace {

struct State {
    std::shared_ptr<AudioOutput> output;
    std::vector<Ref<AudioSource>> sources;
    std::vector<std::weak_ptr<AudioFeed>> feeds;
    std::deque<PlayedSound> played;
    int frameCallback = -1;
};

State& S() {
    static State s;
    return s;
}

// Unscaled time, so timeScale neither slows nor stops this clock. The mixer goes first so that
// whatever the output mixes in this frame uses the new levels.
void Frame() {
    const double seconds = Time::unscaledDeltaTime();
    AudioMixer::Master().Advance(seconds);
    AudioEngine::Output().Pump(seconds);
}

// The frame loop forgets its callbacks on Reset; the engine hooks in again whenever a source
// registers or an output is installed.
void Hook() {
    auto& s = S();
    // The static makes this reset hook register once, on the first call, while the frame callback
    // is added again after each reset; -1 marks it as gone.
    static const int resetHook = FrameLoop::OnReset([] {
        auto& state = S();
        state.frameCallback = -1;
        state.sources.clear();
        state.feeds.clear();
        AudioEngine::Reset();
        AudioClips::Reset();
    });
    (void)resetHook;
    if (s.frameCallback >= 0) return;
    s.frameCallback = FrameLoop::Add(FramePhase::Render, &Frame, -100);
}

template <class F>
void EachSource(F&& f) {
    auto& s = S();
    // Clears out sources that died without being unregistered.
    std::erase_if(s.sources, [](const Ref<AudioSource>& r) { return r.Get() == nullptr; });
    // A source may stop or start others while it is rendered; walk a copy.
    const auto sources = s.sources;
    // Get is checked again because an earlier source may have destroyed a later one during this
    // walk. A source registered meanwhile waits for the next walk.
    for (const auto& r : sources)
        if (auto* source = r.Get()) f(*source);
}

template <class F>
void EachFeed(F&& f) {
    auto& s = S();
    std::erase_if(s.feeds, [](const std::weak_ptr<AudioFeed>& w) { return w.expired(); });
    const auto feeds = s.feeds;
    // The lock keeps the feed alive until its Render returns, even if its last owner lets go
    // meanwhile.
    for (const auto& w : feeds)
        if (auto feed = w.lock()) f(*feed);
}

}  // namespace

void AudioEngine::EnsureRunning() {
    Hook();
}

void AudioEngine::SetOutput(std::shared_ptr<AudioOutput> output) {
    S().output = std::move(output);
    Hook();
}

AudioOutput& AudioEngine::Output() {
    auto& s = S();
    if (!s.output) s.output = std::make_shared<SilentAudioOutput>();
    return *s.output;
}

void AudioEngine::Render(float* out, long frames, int rate) {
    if (frames <= 0 || rate <= 0) return;
    // Feeds add to what is in the buffer, so it must start at zero. Stereo takes two floats a
    // frame: 480 frames clear 960.
    if (out) std::fill(out, out + 2 * frames, 0.0f);
    const auto& mixer = AudioMixer::Master();
    EachSource([&](AudioSource& source) {
        source.Render(out, frames, rate, out ? mixer.GroupGain(source.output) : 0.0f);
    });
    EachFeed(
        [&](AudioFeed& feed) { feed.Render(out, frames, rate, out ? mixer.GroupGain(feed.group()) : 0.0f); });
}

void AudioEngine::RenderGroup(float* out, long frames, int rate, AudioGroup group) {
    if (frames <= 0 || rate <= 0) return;
    if (out) std::fill(out, out + 2 * frames, 0.0f);
    EachSource([&](AudioSource& source) {
        if (source.output == group) source.Render(out, frames, rate, out ? 1.0f : 0.0f);
    });
    EachFeed([&](AudioFeed& feed) {
        if (feed.group() == group) feed.Render(out, frames, rate, out ? 1.0f : 0.0f);
    });
}

void AudioEngine::Advance(double seconds) {
    if (seconds <= 0.0) return;
    // Whole frames at a fine rate keep the positions the same as a mixed run's.
    const long frames = static_cast<long>(seconds * SilentAudioOutput::kRate + 0.5);
    Render(nullptr, frames, SilentAudioOutput::kRate);
}

const std::deque<PlayedSound>& AudioEngine::Played() {
    return S().played;
}

std::vector<std::string> AudioEngine::PlayedClipNames() {
    std::vector<std::string> names;
    for (const auto& p : S().played) names.push_back(p.clip);
    return names;
}

void AudioEngine::ClearPlayed() {
    S().played.clear();
}

void AudioEngine::Reset() {
    auto& s = S();
    // The next call to Output then creates a silent one. Sources, feeds and the frame callback
    // stay; only the frame-loop reset hook drops those.
    s.output.reset();
    s.played.clear();
    AudioMixer::Master().Reset();
}

void AudioEngine::Register(AudioSource* source) {
    auto& s = S();
    Ref<AudioSource> ref(source);
    // A source listed twice would be rendered twice in each pass and so move on at double speed.
    if (std::find(s.sources.begin(), s.sources.end(), ref) == s.sources.end()) s.sources.push_back(ref);
    Hook();
}

void AudioEngine::Unregister(AudioSource* source) {
    auto& s = S();
    Ref<AudioSource> ref(source);
    std::erase(s.sources, ref);
}

void AudioEngine::AddFeed(std::weak_ptr<AudioFeed> feed) {
    S().feeds.push_back(std::move(feed));
    Hook();
}

void AudioEngine::RemoveFeed(const AudioFeed* feed) {
    std::erase_if(S().feeds, [feed](const std::weak_ptr<AudioFeed>& w) {
        auto live = w.lock();
        // Feeds that have already died are removed along with the one asked for.
        return !live || live.get() == feed;
    });
}

void AudioEngine::Record(PlayedSound sound) {
    auto& s = S();
    s.played.push_back(std::move(sound));
    while (s.played.size() > kRecordCap) s.played.pop_front();
}

}  // namespace engine
