/*
 * Creates the backend's render target on demand and stores the backend generation with its id, so
 * the id is used or released only while that backend is active.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

// Sizes below 1 are raised to 1: 0 by 50 becomes 1 by 50.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

RenderTexture::~RenderTexture() {
    // After a backend change the same number could name a different texture in the new backend.
    if (id_ && generation_ == RenderPipeline::backendGeneration())
        RenderPipeline::Backend().Textures().ReleaseTexture(id_);
}

TextureId RenderTexture::texture() {
    if (!id_ || generation_ != RenderPipeline::backendGeneration()) {
        id_ = RenderPipeline::Backend().CreateRenderTarget(width_, height_).id;
        generation_ = RenderPipeline::backendGeneration();
    }
    return id_;
}

Picture RenderTexture::ToPicture(Vector2 pivot, float pixelsPerUnit) {
    auto copy = RenderPipeline::Backend().CopyTexture(texture());
    if (!copy) {
        Log::Error("Could not read back a render texture: drawing a placeholder");
        return Picture::Placeholder();
    }
    return Picture::FromOwnedTexture(*copy, "render texture", pivot, pixelsPerUnit);
}

}  // namespace engine
