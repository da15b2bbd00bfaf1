/*
 * Keeps one decoder for the whole process and creates the headless one on the first request that
 * finds the slot empty. Clearing the slot therefore takes effect at the next request.
 */
#include "engine/video/VideoEngine.h"

#include "engine/video/HeadlessVideoDecoder.h"

namespace engine {
namespace {

std::shared_ptr<VideoDecoder>& Installed() {
    static std::shared_ptr<VideoDecoder> decoder;
    return decoder;
}

}  // namespace

void VideoEngine::SetDecoder(std::shared_ptr<VideoDecoder> decoder) {
    Installed() = std::move(decoder);
}

VideoDecoder& VideoEngine::Decoder() {
    auto& decoder = Installed();
    if (!decoder) decoder = std::make_shared<HeadlessVideoDecoder>();
    return *decoder;
}

}  // namespace engine
