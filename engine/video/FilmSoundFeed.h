#pragma once
// A film's sound track in the mixer: the decode thread pushes stereo samples (with their film
// time), the mixer pulls them on the main thread while the film plays. The film's clock leads:
// sound that fell behind it is skipped and sound ahead of it waits, so picture and sound stay
// in step after a slow frame or a seek.
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/audio/AudioFeed.h"

namespace engine {

class FilmSoundFeed : public AudioFeed {
public:
    // How far sound and the film's clock may drift apart before the sound is put back in step
    // (above the outputs' lead: the desktop device is fed 80 ms ahead).
    static constexpr double kTolerance = 0.2;

    explicit FilmSoundFeed(int rate) : rate_(rate) {}

    AudioGroup group() const override;
    void SetGroup(AudioGroup group);
    void Render(float* out, long frames, int rate, float gain) override;

    // Decode thread.
    void Push(double time, std::vector<float> samples);
    // Seconds of sound waiting.
    double buffered() const;

    // Main thread: the film's clock and whether it plays (a paused film is silent and keeps its
    // sound); Clear drops what waits (a seek).
    void SetClock(double time, bool playing);
    void Clear();

private:
    struct Chunk {
        double time;
        std::vector<float> samples;
    };
    double HeadTime() const;
    void Drop(std::size_t frames);

    const int rate_;
    mutable std::mutex mutex_;
    std::deque<Chunk> chunks_;
    std::size_t offset_ = 0;  // frames of the first chunk already played
    std::size_t frames_ = 0;  // frames waiting
    double clock_ = 0.0;
    double step_ = 0.0;  // fractional position between output frames when the rates differ
    bool playing_ = false;
    AudioGroup group_ = AudioGroup::SFX;
};

}  // namespace engine
