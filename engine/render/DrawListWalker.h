#pragma once
// The walk over a frame's (or a render target's) draw list that every drawing backend shares:
// each camera's part opens with its viewport as the clip, ClipPush/ClipPop nest clips by
// intersection, MaskPush/MaskPop keep the set of active sprite masks, and runs of masked
// sprites of one interaction go to the backend together. Sprites to be seen only inside a mask
// are dropped while no mask is active; those to be seen outside every mask are then drawn plainly.
#include "engine/render/DrawList.h"
#include "engine/render/DrawListPainter.h"
#include "engine/scene/Math.h"

namespace engine {

class DrawListWalker {
public:
    // Draws `list` onto an output of `outputSize` pixels through `painter`; ends with no clip.
    static void Walk(const DrawList& list, Vector2 outputSize, DrawListPainter& painter);
};

}  // namespace engine
