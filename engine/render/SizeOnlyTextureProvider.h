#pragma once
// Textures without pixels: sizes from PNG headers and from the images handed in. Headless runs
// and tests use it.
#include <unordered_map>

#include "engine/render/TextureProvider.h"

namespace engine {

class SizeOnlyTextureProvider : public TextureProvider {
public:
    std::optional<TextureInfo> LoadTexture(const std::filesystem::path& file) override;
    TextureInfo CreateTexture(const Image& image) override;
    void ReleaseTexture(TextureId id) override;
    float ContentScale() const override { return contentScale_; }

    // A texture of the given size (render targets, copies).
    TextureInfo Make(int width, int height);
    std::optional<TextureInfo> Find(TextureId id) const;
    std::size_t liveTextureCount() const { return sizes_.size(); }
    void SetContentScale(float scale) { contentScale_ = scale; }

private:
    std::unordered_map<int, TextureInfo> sizes_;
    int nextId_ = 1;
    float contentScale_ = 1.0f;
};

}  // namespace engine
