/*
 * Mixes the engine's audio one group at a time and passes the samples to the page's Web Audio
 * through the imported functions. Each Pump sends the group gains, then either advances playback
 * unheard or renders as many frames as the page asks for. Decoding is asynchronous: Decode returns
 * a silent clip at once, and the page later answers through the exported function at the end,
 * which fills in that clip by its request id.
 */
#include "engine/backends/web/WebAudioOutput.h"

#include <emscripten/emscripten.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Log.h"

extern "C" {
// library_velmora_audio.js
int velmora_audio_open();
void velmora_audio_close();
int velmora_audio_running();
int velmora_audio_rate();
int velmora_audio_frames_wanted(double aheadSeconds);
void velmora_audio_set_gain(int group, double gain);
void velmora_audio_schedule(int group, const float* interleavedStereo, int frames, int last);
void velmora_audio_decode(int id, const unsigned char* bytes, int size);
}

namespace engine {

namespace {

// Clips waiting for the page's decoder, by request id.
std::map<int, std::weak_ptr<AudioClip>>& Pending() {
    // Weak references, so a pending request does not keep alive a clip that its users have
    // dropped.
    static std::map<int, std::weak_ptr<AudioClip>> pending;
    return pending;
}

}  // namespace

WebAudioOutput::WebAudioOutput() {
    if (!velmora_audio_open()) Log::Info("Audio: the page has no Web Audio; playing silently");
}

WebAudioOutput::~WebAudioOutput() {
    velmora_audio_close();
}

void WebAudioOutput::Pump(double seconds) {
    auto& mixer = AudioMixer::Master();
    for (int g = 0; g < kAudioGroupCount; ++g)
        velmora_audio_set_gain(g, mixer.GroupGain(static_cast<AudioGroup>(g)));
    if (!velmora_audio_running()) {
        // Suspended until the first gesture (or in a hidden tab): time passes unheard.
        AudioEngine::Advance(seconds);
        return;
    }
    const int rate = velmora_audio_rate();
    const int frames = velmora_audio_frames_wanted(kAheadSeconds);
    if (frames <= 0) return;
    // Two floats per frame: 512 frames need 1024. The groups share this buffer in turn, so the
    // page must be done with the samples when the schedule call returns.
    mix_.resize(static_cast<std::size_t>(frames) * 2);
    for (int g = 0; g < kAudioGroupCount; ++g) {
        AudioEngine::RenderGroup(mix_.data(), frames, rate, static_cast<AudioGroup>(g));
        velmora_audio_schedule(g, mix_.data(), frames, g == kAudioGroupCount - 1);
    }
}

std::shared_ptr<AudioClip> WebAudioOutput::Decode(const std::filesystem::path& file,
                                                  const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static int nextId = 1;
    const int id = nextId++;
    auto clip = AudioClip::Silent(name, 0.0);
    // Registered before the decoder is called, so the answer finds its clip however early it
    // comes.
    Pending()[id] = clip;
    // The bytes are freed on return, so the page must copy them during this call.
    velmora_audio_decode(id, bytes.data(), static_cast<int>(bytes.size()));
    return clip;
}

void WebAudioOutput::Decoded(int id, int channels, int rate, const float* samples, int frames) {
    auto it = Pending().find(id);
    if (it == Pending().end()) return;
    auto clip = it->second.lock();
    // Erased before the checks below, so dropped clips and failed decodes leave no entry behind.
    Pending().erase(it);
    if (!clip) return;
    if (frames <= 0 || !samples) {
        Log::Warning("Audio: the browser cannot decode " + clip->name() + "; it plays silence");
        return;
    }
    // The frame count is per channel: 1000 stereo frames are 2000 floats.
    clip->SetSamples(channels, rate,
                     std::vector<float>(samples, samples + static_cast<long>(frames) * channels));
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_audio_decoded(int id, int channels, int rate,
                                                               const float* samples, int frames) {
    engine::WebAudioOutput::Decoded(id, channels, rate, samples, frames);
}
