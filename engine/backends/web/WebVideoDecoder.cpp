/*
 * Opens each film as a page video stream whose id, counted across decoder instances, keeps its
 * calls apart from the others'.
 */
#include "engine/backends/web/WebVideoDecoder.h"

#include "engine/backends/web/WebVideoStream.h"

extern "C" void velmora_video_install();

namespace engine {

WebVideoDecoder::WebVideoDecoder() {
    velmora_video_install();
}

std::unique_ptr<VideoStream> WebVideoDecoder::Open(const std::string& location) {
    static int nextId = 1;
    return std::make_unique<WebVideoStream>(nextId++, location);
}

}  // namespace engine
