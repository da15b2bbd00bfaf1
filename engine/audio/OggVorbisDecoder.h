#pragma once
// Decodes a whole Ogg Vorbis file into a clip (desktop builds; the browser decodes for itself).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class OggVorbisDecoder {
public:
    // nullptr when the file cannot be read or is not Ogg Vorbis.
    static std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& name);
};

}  // namespace engine
