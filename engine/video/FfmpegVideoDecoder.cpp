/*
 * Opening only builds the stream, whose own thread then reads the file, so failures surface later
 * through Poll.
 */
#include "engine/video/FfmpegVideoDecoder.h"

#include "engine/video/FfmpegVideoStream.h"

namespace engine {

std::unique_ptr<VideoStream> FfmpegVideoDecoder::Open(const std::string& location) {
    return std::make_unique<FfmpegVideoStream>(location);
}

}  // namespace engine
