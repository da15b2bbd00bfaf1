/*
 * Names the draw enums, fills a command from a picture and turns a sprite command into four screen
 * corners with texture coordinates. SetPicture stores the size, pivot and source rectangle that
 * SpriteCorners reads later, together with the flips and the transform.
 */
#include "engine/render/DrawCommand.h"

namespace engine {

const char* ToString(DrawKind kind) {
    switch (kind) {
        case DrawKind::CameraBegin:
            return "CameraBegin";
        case DrawKind::Sprite:
            return "Sprite";
        case DrawKind::LineStrip:
            return "LineStrip";
        case DrawKind::Mesh:
            return "Mesh";
        case DrawKind::Text:
            return "Text";
        case DrawKind::MaskPush:
            return "MaskPush";
        case DrawKind::MaskPop:
            return "MaskPop";
        case DrawKind::ClipPush:
            return "ClipPush";
        case DrawKind::ClipPop:
            return "ClipPop";
    }
    // Reached only by a value outside the enum.
    return "Sprite";
}

const char* ToString(MaskInteraction interaction) {
    switch (interaction) {
        case MaskInteraction::None:
            return "None";
        case MaskInteraction::VisibleInsideMask:
            return "VisibleInsideMask";
        case MaskInteraction::VisibleOutsideMask:
            return "VisibleOutsideMask";
    }
    return "None";
}

void DrawCommand::SetPicture(const Picture& p) {
    picture = p;
    texture = p.texture();
    textureWidth = p.textureWidth();
    textureHeight = p.textureHeight();
    sourceRect = p.sourceRect();
    size = p.size();
    pivot = p.pivot();
}

std::array<QuadVertex, 4> SpriteCorners(const DrawCommand& c) {
    // The pivot is the local origin: width 4 with pivot x 0.25 spans -1 to 3, and flipX turns that
    // into 1 to -3, leaving the pivot in place.
    float left = -c.pivot.x * c.size.x, right = (1.0f - c.pivot.x) * c.size.x;
    float bottom = -c.pivot.y * c.size.y, top = (1.0f - c.pivot.y) * c.size.y;
    if (c.flipX) {
        left = -left;
        right = -right;
    }
    if (c.flipY) {
        bottom = -bottom;
        top = -top;
    }
    float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
    // An empty source rectangle or an unknown texture size keeps the full 0 to 1 range and avoids
    // dividing by zero.
    if (c.sourceRect.width > 0.0f && c.sourceRect.height > 0.0f && c.textureWidth > 0 &&
        c.textureHeight > 0) {
        float tw = static_cast<float>(c.textureWidth), th = static_cast<float>(c.textureHeight);
        u0 = c.sourceRect.x / tw;
        u1 = c.sourceRect.xMax() / tw;
        v0 = c.sourceRect.y / th;
        v1 = c.sourceRect.yMax() / th;
    }
    // Texture v runs down while local y runs up, so the bottom corners take v1. Each corner keeps
    // its texture coordinate when flipped, so a single flip reverses the winding of the quad.
    return {{
        {c.transform.Apply({left, bottom}), {u0, v1}},
        {c.transform.Apply({right, bottom}), {u1, v1}},
        {c.transform.Apply({right, top}), {u1, v0}},
        {c.transform.Apply({left, top}), {u0, v0}},
    }};
}

}  // namespace engine
