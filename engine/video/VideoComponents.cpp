/*
 * Ties each layout name to its component type, so the strings must match those used in layout
 * documents.
 */
#include "engine/video/VideoComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void VideoComponents::Register() {
    ComponentRegistry::Register<VideoPlayer>("VideoPlayer");
    ComponentRegistry::Register<VideoImage>("VideoImage");
}

}  // namespace engine
