#pragma once
// Something other than a scene renderer that draws: the UI's canvases. World-space content is
// sorted with the camera's sprites; the screen overlay is drawn after every camera, as given.
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Math.h"

namespace engine {

class DrawSource {
public:
    virtual ~DrawSource() = default;
    virtual void CollectWorld(const CameraView& view, DrawList& out) {
        (void)view;
        (void)out;
    }
    virtual void CollectOverlay(Vector2 screenSize, DrawList& out) {
        (void)screenSize;
        (void)out;
    }
};

}  // namespace engine
