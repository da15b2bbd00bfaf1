#pragma once
// RenderTexture: a texture a camera draws into (Camera::targetTexture). Its pixels can be read
// back as a new picture of the same size.
#include "engine/render/Picture.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The backend's texture, made on first use (and again after the backend changed).
    TextureId texture();

    // A new picture holding the pixels drawn so far (the whole texture). The default pivot and
    // scale make one world unit per pixel with the origin at the lower-left corner.
    Picture ToPicture(Vector2 pivot = {0.0f, 0.0f}, float pixelsPerUnit = 1.0f);

private:
    int width_;
    int height_;
    TextureId id_;
    int generation_ = 0;
};

}  // namespace engine
