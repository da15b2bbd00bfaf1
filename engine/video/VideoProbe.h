#pragma once
// Reads a film's length, frame count, frame rate and picture size from its container, without
// decoding it (libavformat; desktop builds only).
#include <filesystem>
#include <optional>
#include <string>

#include "engine/video/VideoInfo.h"

namespace engine {

class VideoProbe {
public:
    // nullopt with `error` set when the file is missing, unreadable or holds no video stream.
    static std::optional<VideoInfo> Read(const std::filesystem::path& file, std::string* error);
};

}  // namespace engine
