#pragma once
// What a backend does for rendering: make textures, measure text, and draw the frame's draw list.
// The desktop backend draws with SDL_Renderer, the browser with a 2D canvas, headless records.
#include <optional>

#include "engine/render/DrawList.h"
#include "engine/render/TextMeasurer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureProvider.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual TextureProvider& Textures() = 0;
    virtual const TextMeasurer& Text() const = 0;

    // Draws one frame: the parts of each screen camera (each starts with CameraBegin), then the
    // screen overlay. The list is valid only during the call.
    virtual void Submit(const DrawList& frame) = 0;

    // A texture a camera can draw into.
    virtual TextureInfo CreateRenderTarget(int width, int height) = 0;
    // Draws a camera's list (starting with CameraBegin) into a render target.
    virtual void RenderToTarget(TextureId target, const DrawList& list) = 0;
    // A new texture holding the pixels of `source` as they are now (reading a render target back
    // as a picture). nullopt for an unknown texture.
    virtual std::optional<TextureInfo> CopyTexture(TextureId source) = 0;
    // The pixels of a texture, or of the last frame submitted (no id), when the backend keeps pixels.
    virtual std::optional<Image> ReadPixels(TextureId source) {
        (void)source;
        return std::nullopt;
    }
};

}  // namespace engine
