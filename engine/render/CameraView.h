#pragma once
// What a renderer needs to know about the camera it is drawn for.
#include "engine/render/Affine2D.h"
#include "engine/render/RectF.h"
#include "engine/render/Texture.h"

namespace engine {

struct CameraView {
    Affine2D worldToScreen;  // world → output pixels (origin bottom left)
    RectF pixelRect;         // the camera's part of the output, px
    RectF worldRect;         // the world rectangle it sees (axis-aligned bounds), for culling
    float cameraZ = 0.0f;
    int cullingMask = -1;  // bit per scene-object layer
    TextureId target;      // render target, or none for the screen
    int cameraObjectId = 0;

    bool SeesLayer(int layer) const { return layer < 0 || layer > 31 || ((cullingMask >> layer) & 1) != 0; }
};

}  // namespace engine
