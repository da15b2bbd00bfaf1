/*
 * Hands out ids from a running counter and remembers only a width and height for each, so code
 * that needs texture sizes can run without pixels.
 */
#include "engine/render/SizeOnlyTextureProvider.h"

#include "engine/render/PngHeader.h"

namespace engine {

std::optional<TextureInfo> SizeOnlyTextureProvider::LoadTexture(const std::filesystem::path& file) {
    auto size = PngHeader::ReadSize(file);
    if (!size) return std::nullopt;
    return Make(size->width, size->height);
}

TextureInfo SizeOnlyTextureProvider::CreateTexture(const Image& image) {
    return Make(image.width, image.height);
}

void SizeOnlyTextureProvider::ReleaseTexture(TextureId id) {
    // Erasing an id that isn't in the map does nothing.
    sizes_.erase(id.value);
}

TextureInfo SizeOnlyTextureProvider::Make(int width, int height) {
    // Counting from 1 keeps 0 free for "no texture", and released ids are not handed out again.
    TextureInfo info{TextureId{nextId_++}, width, height};
    sizes_[info.id.value] = info;
    return info;
}

std::optional<TextureInfo> SizeOnlyTextureProvider::Find(TextureId id) const {
    auto it = sizes_.find(id.value);
    if (it == sizes_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
