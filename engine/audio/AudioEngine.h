#pragma once
// The sound of the whole game: every live AudioSource, the master mixer and the backend's output.
// One frame callback advances it: snapshot transitions move, the output pulls mixed frames
// through Render (a silent output only lets time pass), sources start after their delays and
// end when their clips do. With no output installed it behaves as the silent one.
//
// It also keeps a record of what started playing (source, clip, volume, pitch), bounded to the
// most recent kRecordCap entries: tests and scripted play assert on sound with it.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioFeed.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

struct PlayedSound {
    double time = 0.0;   // unscaled game time when it started
    std::string source;  // the source's object name
    std::string clip;
    float volume = 1.0f;  // the source's volume times the one-shot scale, when it started
    float pitch = 1.0f;
    bool oneShot = false;
    AudioGroup group = AudioGroup::SFX;
};

class AudioEngine {
public:
    static constexpr std::size_t kRecordCap = 20000;

    // Installs the backend's output (nullptr: the silent one) and hooks the frame loop.
    static void SetOutput(std::shared_ptr<AudioOutput> output);
    static AudioOutput& Output();

    // Mixes `frames` stereo frames at `rate` into `out` (interleaved, overwritten) and moves every
    // playing source on by that much; `out` may be null to let the time pass unheard.
    static void Render(float* out, long frames, int rate);
    // As Render, for the sources of one group only and without the group's level (an output
    // that applies the levels itself, such as the browser's gain nodes). Every group must be
    // rendered for the same frames, so that all sources move on alike.
    static void RenderGroup(float* out, long frames, int rate, AudioGroup group);
    // Moves every source on by `seconds` without mixing.
    static void Advance(double seconds);

    static const std::deque<PlayedSound>& Played();
    // Clip names played so far, in order ("MenuMusic, UIClick, ...").
    static std::vector<std::string> PlayedClipNames();
    static void ClearPlayed();

    // Drops the output, the record and the mixer's levels. A frame-loop reset does this too, and
    // forgets the sources and the loaded clips.
    static void Reset();

    // Hooks the frame loop if it is not (sources, outputs and snapshot transitions call it).
    static void EnsureRunning();

    // AudioSource's side.
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void Record(PlayedSound sound);

    // Mixes `feed` from now on, until it is removed or its last owner lets it go.
    static void AddFeed(std::weak_ptr<AudioFeed> feed);
    static void RemoveFeed(const AudioFeed* feed);
};

}  // namespace engine
