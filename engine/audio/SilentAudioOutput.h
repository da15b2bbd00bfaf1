#pragma once
// No sound card: the mixer keeps time (sources play, end and loop on the game's clock) and
// nothing is heard. Optionally every frame is mixed and written to a 16-bit stereo WAV file,
// so a played level can be listened to and measured afterwards.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SilentAudioOutput : public AudioOutput {
public:
    static constexpr int kRate = 48000;
    // A capture stops growing after this much sound (a run waiting on the wall clock at a fixed
    // step makes game time very fast); time still passes for the sources.
    static constexpr long kMaxCaptureFrames = 20L * 60L * kRate;

    // An empty path: nothing is written, and clips are not decoded.
    explicit SilentAudioOutput(std::string wavPath = {});
    ~SilentAudioOutput() override;

    std::string_view name() const override { return "silent"; }
    void Pump(double seconds) override;
    std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& name) override;

    // Frames written to the WAV file so far.
    long framesWritten() const { return framesWritten_; }
    // Closes the WAV file (its header gets the final sizes); later frames are only kept in time.
    void Finish();

private:
    std::string path_;
    std::ofstream file_;
    long framesWritten_ = 0;
    double owed_ = 0.0;
    std::vector<float> mix_;
};

}  // namespace engine
