#pragma once
// What a drawing backend gives DrawListWalker: its primitives. Screen space as in DrawCommand
// (pixels of the output being drawn, origin at the bottom left, y up).
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/RectF.h"

namespace engine {

class DrawListPainter {
public:
    virtual ~DrawListPainter() = default;

    // Everything drawn from now on is clipped to `clip` (no clip: null).
    virtual void SetClip(const RectF* clip) = 0;
    // A camera's part starts (its viewport is the clip already): clear it if the command asks.
    virtual void BeginCamera(const DrawCommand& camera) = 0;
    virtual void DrawSprite(const DrawCommand& sprite) = 0;
    virtual void DrawLine(const DrawCommand& line) = 0;
    virtual void DrawMesh(const DrawCommand& mesh) = 0;
    virtual void DrawText(const DrawCommand& text) = 0;
    // The active sprite masks changed (their MaskPush commands): called before the next
    // DrawMasked only, so a backend rebuilds its mask layer no more often than it must.
    virtual void SetMasks(const std::vector<const DrawCommand*>& masks) = 0;
    // Sprites of one mask interaction, in order, drawn through the active masks. The clip is
    // the same after the call as before it.
    virtual void DrawMasked(const std::vector<const DrawCommand*>& sprites, MaskInteraction interaction) = 0;
};

}  // namespace engine
