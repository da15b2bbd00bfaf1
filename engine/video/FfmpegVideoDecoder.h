#pragma once
// The desktop decoder: FFmpeg's libraries on one decode thread per open film (FfmpegVideoStream).
// Pictures become textures of the active render backend; the sound plays through the mixer.
#include "engine/video/VideoDecoder.h"

namespace engine {

class FfmpegVideoDecoder : public VideoDecoder {
public:
    std::string_view name() const override { return "ffmpeg"; }
    std::unique_ptr<VideoStream> Open(const std::string& location) override;
};

}  // namespace engine
