#pragma once
// The installed video decoder, shared by every VideoPlayer.
#include <memory>

#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoEngine {
public:
    // nullptr: back to the headless decoder.
    static void SetDecoder(std::shared_ptr<VideoDecoder> decoder);
    static VideoDecoder& Decoder();
    static void Reset() { SetDecoder(nullptr); }
};

}  // namespace engine
