#pragma once
// Where textures come from: the active backend turns picture files and pixel buffers into its own
// textures (GPU textures on the desktop, images in the browser, just sizes headless).
#include <filesystem>
#include <optional>

#include "engine/render/Texture.h"

namespace engine {

class TextureProvider {
public:
    virtual ~TextureProvider() = default;

    // A texture from a PNG file; nullopt when the file cannot be read as a picture.
    virtual std::optional<TextureInfo> LoadTexture(const std::filesystem::path& file) = 0;
    // A texture from RGBA pixels (rows from the top).
    virtual TextureInfo CreateTexture(const Image& image) = 0;
    virtual void ReleaseTexture(TextureId id) = 0;
    // Pixels per logical pixel of the output (2 on a high-density display): pictures then come
    // from their "@2x" files.
    virtual float ContentScale() const { return 1.0f; }
};

}  // namespace engine
