#pragma once
// Desktop sound: SDL's audio device in queue mode, fed from the main thread once a frame with
// the engine's mix (no callback thread touches the game). Clips are Ogg Vorbis files.
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int kRate = 48000;
    // What stays queued ahead of the device: enough to ride out a slow frame.
    static constexpr double kAheadSeconds = 0.08;

    // nullptr, with one log line, when there is no device (no sound card, CI).
    static std::shared_ptr<SdlAudioOutput> Open();
    explicit SdlAudioOutput(SDL_AudioDeviceID device) : device_(device) {}
    ~SdlAudioOutput() override;

    std::string_view name() const override { return "sdl"; }
    void Pump(double seconds) override;
    std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& name) override;

private:
    SDL_AudioDeviceID device_;
    std::vector<float> mix_;
};

}  // namespace engine
