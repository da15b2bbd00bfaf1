#pragma once
// The decoder of an empty video slot: films keep time by their real length and frame count, read
// from the file without decoding it, and show no pictures and play no sound. Scripted play and
// tests run through films as fast as their frames go. Desktop builds only read films; in the
// browser build every film fails (the browser installs its own decoder).
#include "engine/video/VideoDecoder.h"

namespace engine {

class HeadlessVideoDecoder : public VideoDecoder {
public:
    std::string_view name() const override { return "headless"; }
    std::unique_ptr<VideoStream> Open(const std::string& location) override;
};

}  // namespace engine
