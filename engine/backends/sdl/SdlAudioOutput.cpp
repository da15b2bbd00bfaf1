/*
 * Keeps SDL's audio queue filled with the engine's mix. Open starts the audio subsystem and a
 * stereo float device and hands the device id to a new object, whose destructor closes both. Pump
 * measures what is still queued and mixes just enough to reach kAheadSeconds; Decode passes clips
 * to the Ogg Vorbis decoder and does not touch the device.
 */
#include "engine/backends/sdl/SdlAudioOutput.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/OggVorbisDecoder.h"
#include "engine/platform/Log.h"

namespace engine {

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queue mode: the main thread pushes the mix
    SDL_AudioSpec have{};
    // With no changes allowed (the last 0), SDL converts for the hardware itself, so Pump can
    // count on 48 kHz stereo floats.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Log::Info(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused, so playback has to be started.
    SDL_PauseAudioDevice(device, 0);
    Log::Info(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
    return std::make_shared<SdlAudioOutput>(device);
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The elapsed time is ignored; the queue's length decides. The goal is 0.08 * 48000 = 3840 frames
// of 8 bytes, so with 3040 still queued, 800 frames (6400 bytes) are mixed.
void SdlAudioOutput::Pump(double) {
    const long frameBytes = 2 * static_cast<long>(sizeof(float));
    const long queued = static_cast<long>(SDL_GetQueuedAudioSize(device_)) / frameBytes;
    const long ahead = static_cast<long>(kAheadSeconds * kRate);
    // The device drains the queue in real time; topping it up moves the sources on by exactly
    // what was mixed, so their clocks are the device's.
    const long frames = std::max(0L, ahead - queued);
    if (frames == 0) return;
    mix_.resize(static_cast<std::size_t>(frames) * 2);
    AudioEngine::Render(mix_.data(), frames, kRate);
    for (float& v : mix_) v = std::clamp(v, -1.0f, 1.0f);
    SDL_QueueAudio(device_, mix_.data(), static_cast<Uint32>(frames * frameBytes));
}

std::shared_ptr<AudioClip> SdlAudioOutput::Decode(const std::filesystem::path& file,
                                                  const std::string& name) {
    return OggVorbisDecoder::Decode(file, name);
}

}  // namespace engine
