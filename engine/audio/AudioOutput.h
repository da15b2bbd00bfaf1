#pragma once
// What a backend gives the audio engine: a place for the mixed sound to go, and a decoder for
// packaged clip files. The engine calls Pump once a frame with the frame's real duration; the
// output asks AudioEngine::Render for as many frames as it needs (or none, to stay silent).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual std::string_view name() const = 0;
    virtual void Pump(double seconds) = 0;
    // nullptr: this output does not decode (the clip plays as silence of its manifest length).
    virtual std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& name);
};

}  // namespace engine
