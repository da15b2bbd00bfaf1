/*
 * Holds decoded stereo sound in time-stamped chunks and mixes it into the output at the film's
 * pace. Pushing, clearing, clock updates and rendering take one mutex, since they come from
 * different threads. Positions and counts are in frames of two floats, which is why sample sizes
 * are halved throughout.
 */
#include "engine/video/FilmSoundFeed.h"

#include <algorithm>

namespace engine {

AudioGroup FilmSoundFeed::group() const {
    std::lock_guard lock(mutex_);
    return group_;
}

void FilmSoundFeed::SetGroup(AudioGroup group) {
    std::lock_guard lock(mutex_);
    group_ = group;
}

void FilmSoundFeed::Push(double time, std::vector<float> samples) {
    std::lock_guard lock(mutex_);
    frames_ += samples.size() / 2;
    chunks_.push_back({time, std::move(samples)});
}

double FilmSoundFeed::buffered() const {
    std::lock_guard lock(mutex_);
    return static_cast<double>(frames_) / rate_;
}

void FilmSoundFeed::SetClock(double time, bool playing) {
    std::lock_guard lock(mutex_);
    clock_ = time;
    playing_ = playing;
}

void FilmSoundFeed::Clear() {
    std::lock_guard lock(mutex_);
    chunks_.clear();
    offset_ = 0;
    frames_ = 0;
    // The leftover fraction belongs to the old position and must not shift the first frame after a
    // seek.
    step_ = 0.0;
}

// Needs at least one chunk and the lock already held.
double FilmSoundFeed::HeadTime() const {
    return chunks_.front().time + static_cast<double>(offset_) / rate_;
}

// Moves the read position across chunk borders: dropping 5 frames with 3 left in the first chunk
// removes it and starts the next at offset 2. It stops quietly when the sound runs out.
void FilmSoundFeed::Drop(std::size_t frames) {
    while (frames > 0 && !chunks_.empty()) {
        std::size_t left = chunks_.front().samples.size() / 2 - offset_;
        std::size_t take = std::min(left, frames);
        offset_ += take;
        frames_ -= take;
        frames -= take;
        if (offset_ * 2 >= chunks_.front().samples.size()) {
            chunks_.pop_front();
            offset_ = 0;
        }
    }
}

// Adds to `out` instead of overwriting it, so other sounds in the mix survive. With a null `out`
// the sound is still used up, which keeps the feed moving.
void FilmSoundFeed::Render(float* out, long frames, int rate, float gain) {
    if (frames <= 0 || rate <= 0) return;
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    // Back in step with the film's clock first.
    while (!chunks_.empty() && HeadTime() < clock_ - kTolerance)
        Drop(static_cast<std::size_t>((clock_ - HeadTime()) * rate_) + 1);
    if (chunks_.empty() || HeadTime() > clock_ + kTolerance) return;

    const double ratio = static_cast<double>(rate_) / rate;
    for (long i = 0; i < frames && !chunks_.empty(); ++i) {
        const Chunk& chunk = chunks_.front();
        if (out) {
            out[2 * i] += chunk.samples[offset_ * 2] * gain;
            out[2 * i + 1] += chunk.samples[offset_ * 2 + 1] * gain;
        }
        // Resamples by repeating or skipping frames: from 24000 to 48000 the ratio is 0.5 and each
        // frame is used twice, from 48000 to 24000 it is 2 and every second one is skipped.
        step_ += ratio;
        auto whole = static_cast<std::size_t>(step_);
        step_ -= static_cast<double>(whole);
        Drop(whole);
    }
}

}  // namespace engine
