/*
 * Stands in for a sound card. Each Pump either just advances the engine's time or, while a capture
 * file is open, renders the frames that are due and appends them as 16-bit samples. The header is
 * written first with zero sizes and again with the real ones in Finish, which the destructor and
 * the length limit both call.
 */
#include "engine/audio/SilentAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Log.h"
#ifdef VELMORA_AUDIO_VORBIS
#include "engine/audio/OggVorbisDecoder.h"
#endif

namespace engine {

namespace {

// Lowest byte first, as RIFF requires, whatever the machine's own order: 0x01020304 goes out as 04
// 03 02 01.
void Put32(std::ostream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}

void Put16(std::ostream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void WriteHeader(std::ostream& out, long frames) {
    // Two channels of two bytes make 4 bytes a frame.
    const auto data = static_cast<std::uint32_t>(frames * 4);
    out.write("RIFF", 4);
    // The 36 are the header bytes after this field; one second of sound (192000 bytes) gives
    // 192036.
    Put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 2);
    Put32(out, SilentAudioOutput::kRate);
    Put32(out, SilentAudioOutput::kRate * 4);
    Put16(out, 4);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, data);
}

}  // namespace

SilentAudioOutput::SilentAudioOutput(std::string wavPath) : path_(std::move(wavPath)) {
    if (path_.empty()) return;
    file_.open(path_, std::ios::binary | std::ios::trunc);
    if (!file_) {
        Log::Warning("Audio: cannot write " + path_ + "; the sound is not captured");
        return;
    }
    // Holds the header's place, so that samples follow it and Finish can overwrite it without
    // moving them.
    WriteHeader(file_, 0);
}

SilentAudioOutput::~SilentAudioOutput() {
    Finish();
}

void SilentAudioOutput::Finish() {
    // Makes a second call harmless, such as the destructor's after an explicit Finish.
    if (!file_.is_open()) return;
    file_.seekp(0);
    WriteHeader(file_, framesWritten_);
    file_.close();
    Log::Info("Audio: wrote " + std::to_string(framesWritten_) + " frames to " + path_);
}

void SilentAudioOutput::Pump(double seconds) {
    if (file_.is_open() && framesWritten_ >= kMaxCaptureFrames) {
        Log::Warning("Audio: the capture reached " + std::to_string(kMaxCaptureFrames / kRate / 60) +
                     " minutes; the rest of the run is not written");
        // Closing the file sends this same call into the time-only branch below, so the sources do
        // not miss the step.
        Finish();
    }
    if (!file_.is_open()) {
        AudioEngine::Advance(seconds);
        return;
    }
    // Whole frames only; the fraction is carried to the next frame so the file keeps time.
    owed_ += seconds * kRate;
    // A step of 1/144 s owes 333.33 frames: 333 are mixed now and 0.33 waits.
    const auto frames = static_cast<long>(owed_);
    owed_ -= static_cast<double>(frames);
    if (frames <= 0) return;
    mix_.resize(static_cast<std::size_t>(frames) * 2);
    AudioEngine::Render(mix_.data(), frames, kRate);
    std::vector<char> pcm(mix_.size() * 2);
    for (std::size_t i = 0; i < mix_.size(); ++i) {
        // Sources add up and can pass 1.0, which would not fit 16 bits; clamped, 1.5 gives 32767
        // and 0.5 gives 16384.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
        pcm[2 * i] = static_cast<char>(v & 0xff);
        pcm[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    file_.write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
    framesWritten_ += frames;
}

std::shared_ptr<AudioClip> SilentAudioOutput::Decode(const std::filesystem::path& file,
                                                     const std::string& name) {
#ifdef VELMORA_AUDIO_VORBIS
    // Only a captured run needs the samples; otherwise the manifest's lengths are enough.
    if (file_.is_open()) return OggVorbisDecoder::Decode(file, name);
#else
    (void)file;
    (void)name;
#endif
    return nullptr;
}

}  // namespace engine
