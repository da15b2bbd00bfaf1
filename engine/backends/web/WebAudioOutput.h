#pragma once
// Browser sound: Web Audio. One gain node per mixer group (their gains follow the mixer's
// levels every frame) into the page's output; each frame the engine's mix of each group is
// scheduled as a short buffer just ahead of the context's clock. Browsers start a context
// suspended: it is resumed on the first pointer or key gesture, and until it runs the sources
// keep time silently. Clip files are decoded by the browser (decodeAudioData), so a clip is
// silent until its decoding has answered.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class WebAudioOutput : public AudioOutput {
public:
    static constexpr double kAheadSeconds = 0.1;

    WebAudioOutput();
    ~WebAudioOutput() override;

    std::string_view name() const override { return "webaudio"; }
    void Pump(double seconds) override;
    std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& name) override;

    // The page's answer to a Decode (called from library_velmora_audio.js).
    static void Decoded(int id, int channels, int rate, const float* samples, int frames);

private:
    std::vector<float> mix_;
};

}  // namespace engine
