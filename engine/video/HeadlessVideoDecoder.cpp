/*
 * Opening touches no file; the stream reads it at its first poll.
 */
#include "engine/video/HeadlessVideoDecoder.h"

#include "engine/video/HeadlessVideoStream.h"

namespace engine {

std::unique_ptr<VideoStream> HeadlessVideoDecoder::Open(const std::string& location) {
    return std::make_unique<HeadlessVideoStream>(location);
}

}  // namespace engine
