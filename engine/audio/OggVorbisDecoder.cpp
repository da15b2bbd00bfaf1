/*
 * Unpacks an Ogg Vorbis file through libvorbisfile into interleaved float samples for a new clip,
 * opening, reading and closing it within one call.
 */
#include "engine/audio/OggVorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <vector>

namespace engine {

std::shared_ptr<AudioClip> OggVorbisDecoder::Decode(const std::filesystem::path& file,
                                                    const std::string& name) {
    OggVorbis_File vf;
    if (ov_fopen(file.string().c_str(), &vf) != 0) return nullptr;
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1) {
        ov_clear(&vf);
        return nullptr;
    }
    // Copied out because the info belongs to the open file and goes with ov_clear.
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);
    std::vector<float> samples;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        // A gap in the data is skipped; the end (0) or another error stops the loop and keeps what
        // was decoded.
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        // The library gives one array per channel; stereo is stored as left 0, right 0, left 1,
        // right 1.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    if (samples.empty()) return nullptr;
    return std::make_shared<AudioClip>(name, channels, rate, std::move(samples));
}

}  // namespace engine
