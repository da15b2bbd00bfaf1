#pragma once
// A picture (sprite): a rectangle of a texture with a pivot and a pixels-per-unit scale, found by
// resource path. "art/kitchen/fridge" is the PNG rasterised at build time from
// resources/art/kitchen/fridge.svg; on a high-density output its "@2x" file is used, keeping the
// same size in world units.
//
// A missing file is logged once per path as an error naming the path, and the picture that comes
// back is a visible magenta checker placeholder, one world unit square. Pictures are cheap values
// that share their data.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/RectF.h"
#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

namespace engine {

class Picture {
public:
    // Art is drawn at 50 pixels per world unit at 1x (100 in the "@2x" files).
    static constexpr float kPixelsPerUnit = 50.0f;

    Picture() = default;  // no picture: nothing is drawn

    // The picture at a resource path (cached; see above for missing files).
    static Picture Load(std::string_view resourcePath);
    // A picture of a whole texture or a rectangle of it (`sourceRect` in texture pixels, measured
    // from the texture's top-left corner; empty = the whole texture).
    static Picture FromTexture(const TextureInfo& texture, std::string name, Vector2 pivot = {0.5f, 0.5f},
                               float pixelsPerUnit = kPixelsPerUnit, RectF sourceRect = {});
    // The same, and the texture is released when the last copy of the picture goes (a render
    // target read back as a picture).
    static Picture FromOwnedTexture(const TextureInfo& texture, std::string name,
                                    Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kPixelsPerUnit);
    // The magenta checker drawn for missing pictures.
    static Picture Placeholder();
    // A plain white square (4 x 4 pixels, one world unit): particles, tinted rectangles.
    static Picture White();
    // A soft white disc (one world unit across): the default particle.
    static Picture Disc();

    // Forgets cached pictures (the backend changed; textures of the old one are gone). Missing
    // paths already reported stay reported.
    static void ClearCache();
    // ClearCache and forget which missing paths were reported (a fresh world in tests).
    static void ResetForTests();

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const Picture& o) const { return data_ == o.data_; }

    // The resource path it was loaded from, or the name it was made with.
    const std::string& path() const;
    TextureId texture() const;
    int textureWidth() const;
    int textureHeight() const;
    RectF sourceRect() const;
    // 0..1 across the picture, from its lower-left corner.
    Vector2 pivot() const;
    float pixelsPerUnit() const;
    // Size in world units.
    Vector2 size() const;
    // True for the placeholder standing in for a missing file.
    bool isPlaceholder() const;

    // The same picture with another pivot.
    Picture WithPivot(Vector2 pivot) const;

private:
    struct Data;
    struct OwnedTexture;
    explicit Picture(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
