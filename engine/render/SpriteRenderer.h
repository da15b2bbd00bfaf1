#pragma once
// SpriteRenderer: draws a picture at its object's transform, tinted by `color` (alpha included),
// optionally mirrored, sorted by layer, order and depth, and optionally shown only inside or
// only outside the sprite masks.
//
// In layout documents "sprite" is the picture's resource path ("art/kitchen/fridge").
#include <string>

#include "engine/render/DrawCommand.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Math.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    Picture sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    MaskInteraction maskInteraction = MaskInteraction::None;

    SpriteRenderer() = default;

    void Fields(FieldVisitor& visitor) override;
    RectF bounds() const override;
    void Collect(const CameraView& view, DrawList& out) override;

    // Loads the picture at a resource path (empty: no picture).
    void SetSprite(std::string_view resourcePath);

private:
    std::string spritePath_;
};

}  // namespace engine
