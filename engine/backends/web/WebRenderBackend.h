#pragma once
// The render backend on the page's 2D canvas: pictures decoded by the browser from the packaged
// PNG files, sprite quads and textured meshes as affine image draws, lines and plain meshes as
// filled triangles, text with the packaged fonts as web fonts (WebText), clips, cameras'
// viewports, render targets as offscreen canvases, and sprite masks composited in an offscreen
// layer. The canvas fills the window at the device pixel ratio, letterboxed to the allowed
// aspect range; Device's screen size follows it.
//
// Pictures decode asynchronously: a texture is known (with its size) at once and drawn from the
// first frame after the browser has decoded it. A render target drawn while some of its pictures
// were still decoding is drawn again once they are all there, and the copies read back from it
// (CopyTexture) are brought up to date with it: a picture of the scene taken in its first frame
// shows the scene, not its background.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/web/WebText.h"
#include "engine/render/DrawListPainter.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class WebRenderBackend : public RenderBackend, public TextureProvider, private DrawListPainter {
public:
    // `selector`: the canvas element. Aspect bounds (width / height) of the drawn area; 0 = none.
    WebRenderBackend(const std::string& selector, float minAspect, float maxAspect);
    ~WebRenderBackend() override;
    WebRenderBackend(const WebRenderBackend&) = delete;
    WebRenderBackend& operator=(const WebRenderBackend&) = delete;

    // False when the page has no such canvas (or no 2D context).
    bool ok() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }

    TextureProvider& Textures() override { return *this; }
    const TextMeasurer& Text() const override { return text_; }
    void Submit(const DrawList& frame) override;
    TextureInfo CreateRenderTarget(int width, int height) override;
    void RenderToTarget(TextureId target, const DrawList& list) override;
    std::optional<TextureInfo> CopyTexture(TextureId source) override;
    // No id: the page canvas as last drawn.
    std::optional<Image> ReadPixels(TextureId source) override;

    std::optional<TextureInfo> LoadTexture(const std::filesystem::path& file) override;
    TextureInfo CreateTexture(const Image& image) override;
    void ReleaseTexture(TextureId id) override;
    // A texture whose page-side source someone else provides (a film's <video> element).
    TextureInfo AdoptTexture(int width, int height) { return Register(width, height, false); }
    float ContentScale() const override { return contentScale_; }

    // The canvas changed size (from the page).
    void Resized(int width, int height, float pixelRatio);

private:
    struct Entry {
        int width = 0;
        int height = 0;
        bool target = false;
    };

    // A target drawn before its pictures were decoded: the list it was given (which keeps its
    // pictures) and the copies made of it since.
    struct WaitingTarget {
        DrawList list;
        std::vector<int> copies;
    };

    TextureInfo Register(int width, int height, bool target);
    void RedrawSettledTargets();
    const Entry* Find(TextureId id) const;
    // Draws a list into the current target (the page canvas, or a render target) of width x height.
    void DrawList_(const DrawList& list, int width, int height);
    // DrawListPainter, onto the current target (outHeight_ pixels high).
    void SetClip(const RectF* clip) override;
    void BeginCamera(const DrawCommand& camera) override;
    void DrawSprite(const DrawCommand& c) override;
    void DrawLine(const DrawCommand& c) override;
    void DrawMesh(const DrawCommand& c) override;
    void DrawText(const DrawCommand& c) override;
    void SetMasks(const std::vector<const DrawCommand*>& masks) override;
    void DrawMasked(const std::vector<const DrawCommand*>& sprites, MaskInteraction interaction) override;
    void FillQuad(const std::array<QuadVertex, 4>& q, Color color, int height);

    bool ok_ = false;
    WebText text_;
    std::unordered_map<int, Entry> textures_;
    std::unordered_map<int, WaitingTarget> waiting_;
    int nextId_ = 1;
    int width_ = 1;
    int height_ = 1;
    int outHeight_ = 1;
    float contentScale_ = 1.0f;
    std::vector<float> scratch_;
};

}  // namespace engine
