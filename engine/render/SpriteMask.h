#pragma once
// SpriteMask: a picture's shape (its texels above `alphaCutoff`) that sprites with a mask
// interaction are clipped against. The mask itself is not visible. Without a custom range it
// acts on everything its cameras draw; with one, on what sorts after (back layer, back order)
// and up to and including (front layer, front order).
#include <string>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteMask : public Renderer {
public:
    Picture sprite;
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName{"Default"};
    int frontSortingOrder = 0;
    std::string backSortingLayerName{"Default"};
    int backSortingOrder = 0;

    SpriteMask() = default;

    void Fields(FieldVisitor& visitor) override;
    RectF bounds() const override;
    // A MaskPush and its MaskPop.
    void Collect(const CameraView& view, DrawList& out) override;

    void SetSprite(std::string_view resourcePath);

private:
    std::string spritePath_;
};

}  // namespace engine
