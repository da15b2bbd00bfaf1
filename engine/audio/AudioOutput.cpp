/*
 * Default for outputs without a decoder: no clip, whatever the file.
 */
#include "engine/audio/AudioOutput.h"

namespace engine {

std::shared_ptr<AudioClip> AudioOutput::Decode(const std::filesystem::path&, const std::string&) {
    return nullptr;
}

}  // namespace engine
