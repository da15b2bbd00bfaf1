#pragma once
// The browser's decoder: each film is a <video> element of the page (WebVideoStream), drawn into
// the canvas as a texture, its sound in the mixer group's gain node. The page plays what the
// browser plays: H.264 + AAC in MP4 in Chromium.
#include "engine/video/VideoDecoder.h"

namespace engine {

class WebVideoDecoder : public VideoDecoder {
public:
    WebVideoDecoder();
    std::string_view name() const override { return "web"; }
    std::unique_ptr<VideoStream> Open(const std::string& location) override;
};

}  // namespace engine
