#pragma once
// What a backend gives the video player: a way to open films. The slot is
// PlatformServices::video; while it is empty the engine uses the HeadlessVideoDecoder (the film's
// real length and frame count, no pictures, no sound).
#include <memory>
#include <string>
#include <string_view>

#include "engine/video/VideoStream.h"

namespace engine {

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    virtual std::string_view name() const = 0;
    // Starts opening `location` (a file path, or in the browser a URL); never null. A film that
    // cannot be opened comes back as a stream that polls Failed.
    virtual std::unique_ptr<VideoStream> Open(const std::string& location) = 0;
};

}  // namespace engine
