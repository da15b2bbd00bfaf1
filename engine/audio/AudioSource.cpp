/*
 * Keeps the time of playing clips and turns them into samples. Starting a sound builds a Voice
 * with its own hold on the clip, a position and a remaining delay; Render then moves the voices
 * on, by the whole block when nothing is to be heard, or frame by frame while adding into the
 * caller's buffer. Volume and pitch are read from the source at each use, so changes reach running
 * voices. GetOutputData looks back from the same positions without moving them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Time.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

void AudioSource::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("clip", clipName_);
    visitor.Field("volume", volume);
    visitor.Field("pitch", pitch);
    visitor.Field("loop", loop);
    visitor.Field("playOnAwake", playOnAwake);
    visitor.Field("output", outputName_);
}

void AudioSource::Awake() {
    AudioEngine::Register(this);
    if (!clipName_.empty()) {
        clip = AudioClips::Get(clipName_);
        if (outputName_.empty()) output = clip->group;
    }
    // A name that yields no group leaves `output` as it stands.
    if (auto group = AudioGroupFromName(outputName_)) output = *group;
    // Comes last because the start copies the clip into the voice and records the group, both
    // settled above.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    AudioEngine::Unregister(this);
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    // Done before the clip check, so a call without a clip still ends what was playing; one-shots
    // go on.
    main_ = Voice{};
    if (!clip) return;
    main_.clip = clip;
    main_.delay = std::max(0.0f, seconds);
    main_.playing = true;
    // Copied at the start: changing `loop` later does not affect this playback.
    main_.looping = loop;
    if (main_.delay <= 0.0) StartVoice(main_);
}

void AudioSource::Stop() {
    main_ = Voice{};
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) return;
    Voice v;
    v.clip = std::move(oneShot);
    v.scale = volumeScale;
    v.playing = true;
    v.oneShot = true;
    StartVoice(v);
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    return main_.playing || !oneShots_.empty();
}

void AudioSource::StartVoice(Voice& voice) {
    voice.started = true;
    PlayedSound p;
    p.time = Time::unscaledTime();
    p.source = gameObject() ? name() : std::string();
    p.clip = voice.clip->name();
    p.volume = volume * voice.scale;
    p.pitch = pitch;
    p.oneShot = voice.oneShot;
    p.group = output;
    AudioEngine::Record(std::move(p));
}

bool AudioSource::Step(Voice& voice, double seconds) {
    if (!voice.playing) return false;
    if (voice.delay > 0.0) {
        voice.delay -= seconds;
        if (voice.delay > 0.0) return true;
        // What is left of the step after the delay is played: with 0.010 s to wait and a step of
        // 0.016 s, the clip is 0.006 s in at pitch 1.
        seconds = -voice.delay;
        voice.delay = 0.0;
        StartVoice(voice);
    }
    // A negative pitch counts as 0: the voice holds its position and does not run backwards.
    voice.position += seconds * std::max(0.0f, pitch);
    const double length = voice.clip->length();
    if (voice.position < length) return true;
    if (voice.looping && length > 0.0) {
        // Keeps the overshoot, even over several rounds: position 4.5 in a 2 s clip becomes 0.5. A
        // clip of zero length ends instead, as there is nothing to divide by.
        voice.position = std::fmod(voice.position, length);
        return true;
    }
    voice.playing = false;
    return false;
}

float AudioSource::Output(const Voice& voice, double at, int channel) const {
    if (!voice.playing || voice.delay > 0.0) return 0.0f;
    double t = at;
    const double length = voice.clip->length();
    // Looking back past the start of a loop reads the end of the round before: -0.1 in a 2 s clip
    // becomes 1.9.
    if (t < 0.0 && voice.looping && length > 0.0) t += length;
    return voice.clip->SampleAt(t, channel) * volume * voice.scale;
}

void AudioSource::Render(float* out, long frames, int rate, float gain) {
    // Nothing to add, so one step covers the block (800 frames at 48000 are 1/60 s) and sounds
    // still end on time.
    if (!out || gain <= 0.0f) {
        const double seconds = static_cast<double>(frames) / rate;
        Step(main_, seconds);
        std::erase_if(oneShots_, [&](Voice& v) { return !Step(v, seconds); });
        return;
    }
    const double dt = 1.0 / rate;
    auto mixVoice = [&](Voice& v) {
        for (long f = 0; f < frames; ++f) {
            if (!v.playing) return false;
            if (v.delay <= 0.0 && v.clip->hasSamples()) {
                const int ch = v.clip->channels();
                const float left = Output(v, v.position, 0);
                const float right = ch > 1 ? Output(v, v.position, 1) : left;
                out[2 * f] += left * gain;
                out[2 * f + 1] += right * gain;
            }
            Step(v, dt);
        }
        return v.playing;
    };
    // The result is ignored here: an ended own clip keeps its position for time(), while ended
    // one-shots are removed.
    mixVoice(main_);
    std::erase_if(oneShots_, [&](Voice& v) { return !mixVoice(v); });
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
    std::fill(samples.begin(), samples.end(), 0.0f);
    const auto n = static_cast<long>(samples.size());
    auto add = [&](const Voice& v) {
        if (!v.playing || !v.clip->hasSamples()) return;
        // Clip seconds between two samples, at the clip's own rate; the last sample of the span
        // falls on the current position.
        const double step = std::max(0.0f, pitch) / v.clip->sampleRate();
        for (long i = 0; i < n; ++i)
            samples[static_cast<std::size_t>(i)] += Output(v, v.position - (n - 1 - i) * step, channel);
    };
    add(main_);
    for (const auto& v : oneShots_) add(v);
}

}  // namespace engine
