#pragma once
// Sound that is not a clip: samples that arrive while they play (a film's sound track). The
// engine mixes every live feed with its group's level, like the sources, on the main thread.
#include "engine/audio/AudioGroup.h"

namespace engine {

class AudioFeed {
public:
    virtual ~AudioFeed() = default;
    virtual AudioGroup group() const = 0;
    // Adds `frames` stereo frames at `rate` into `out` at `gain` and moves on by that much; a null
    // `out` lets the time pass unheard.
    virtual void Render(float* out, long frames, int rate, float gain) = 0;
};

}  // namespace engine
