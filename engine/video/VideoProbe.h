#pragma once
// Reads a film's length, frame count, frame rate and picture size from its container, without
// decoding it (libavformat; desktop builds only).
#include <filesystem>
#include <optional>
#include <string>

#include "engine/video/VideoInfo.h"

struct AVFormatContext;

namespace engine {

class VideoProbe {
public:
    // nullopt with `error` set when the file is missing, unreadable or holds no video stream.
    static std::optional<VideoInfo> Read(const std::filesystem::path& file, std::string* error);
    // The same from a container already opened (its stream information found).
    static std::optional<VideoInfo> Describe(AVFormatContext* input, std::string* error);
    // FFmpeg's error text for a return code.
    static std::string ErrorText(int code);
    // Keeps the libraries' own messages off stderr: a damaged file is reported once, by the
    // player, in the engine's log.
    static void QuietLibraries();
};

}  // namespace engine
