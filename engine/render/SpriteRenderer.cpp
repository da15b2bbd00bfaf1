/*
 * Adds one Sprite command for each camera whose view overlaps the picture's world bounds. The
 * transform is already in screen space, while mirroring stays as flags on the command, so bounds
 * and culling mirror the pivot themselves to match.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/FieldVisitor.h"

namespace engine {
namespace {

Vector2 DrawnPivot(const SpriteRenderer& r) {
    // With width 4 and pivot x 0.25 the picture spans -1 to 3 around the object; flipped, the
    // pivot becomes 0.75 and the span -3 to 1.
    Vector2 p = r.sprite.pivot();
    // Mirroring about the pivot puts the picture where the mirrored pivot would.
    if (r.flipX) p.x = 1.0f - p.x;
    if (r.flipY) p.y = 1.0f - p.y;
    return p;
}

}  // namespace

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    spritePath_ = sprite.path();
    v.Field("sprite", spritePath_);
    // An unchanged path keeps the current picture and avoids a needless load.
    if (spritePath_ != sprite.path()) SetSprite(spritePath_);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("maskInteraction", maskInteraction);
}

void SpriteRenderer::SetSprite(std::string_view resourcePath) {
    sprite = resourcePath.empty() ? Picture{} : Picture::Load(resourcePath);
}

RectF SpriteRenderer::bounds() const {
    if (!sprite) return {};
    return QuadBounds(localToWorld(), sprite.size(), DrawnPivot(*this));
}

void SpriteRenderer::Collect(const CameraView& view, DrawList& out) {
    if (!sprite) return;
    float depth = 0.0f;
    Affine2D world = localToWorld(&depth);
    if (!QuadBounds(world, sprite.size(), DrawnPivot(*this)).Overlaps(view.worldRect)) return;
    DrawCommand& c = out.Add(MakeCommand(DrawKind::Sprite, depth));
    c.SetPicture(sprite);
    c.flipX = flipX;
    c.flipY = flipY;
    c.maskInteraction = maskInteraction;
    // The local-to-world map applies first, then the camera's map to the screen.
    c.transform = view.worldToScreen * world;
    c.color = color;
}

}  // namespace engine
