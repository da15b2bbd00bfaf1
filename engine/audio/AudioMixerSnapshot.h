#pragma once
// A stored state of the mixer: one level in decibels per group, added to the exposed levels.
#include <array>
#include <string>

#include "engine/audio/AudioGroup.h"

namespace engine {

struct AudioMixerSnapshot {
    std::string name;
    std::array<float, kAudioGroupCount> groupDb{};
};

}  // namespace engine
