#pragma once
// The render backend on SDL_Renderer: textures from PNG files (SDL2_image), sprite quads and line
// meshes as geometry, text runs through SdlText, clips, cameras' viewports, render targets, and
// sprite masks (composited in an offscreen layer: on the GPU where the renderer has custom blend
// modes, on the CPU with the software renderer).
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/SdlText.h"
#include "engine/render/DrawListPainter.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderBackend : public RenderBackend, public TextureProvider, private DrawListPainter {
public:
    // Does not take the renderer: the caller destroys it after this backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;

    TextureProvider& Textures() override { return *this; }
    const TextMeasurer& Text() const override { return text_; }
    void Submit(const DrawList& frame) override;
    TextureInfo CreateRenderTarget(int width, int height) override;
    void RenderToTarget(TextureId target, const DrawList& list) override;
    std::optional<TextureInfo> CopyTexture(TextureId source) override;
    // No id: the last frame captured (see CaptureNextFrame).
    std::optional<Image> ReadPixels(TextureId source) override;

    std::optional<TextureInfo> LoadTexture(const std::filesystem::path& file) override;
    TextureInfo CreateTexture(const Image& image) override;
    void ReleaseTexture(TextureId id) override;
    float ContentScale() const override { return contentScale_; }
    void SetContentScale(float scale) { contentScale_ = scale; }

    // The next Submit keeps a copy of its pixels (before the frame is presented).
    void CaptureNextFrame() { captureNext_ = true; }
    // Present after each Submit (off when the caller presents, or draws to a surface).
    void SetPresent(bool present) { present_ = present; }
    // Submit draws only a frame that is captured (an offscreen surface nobody looks at).
    void SetDrawCapturedOnly(bool only) { drawCapturedOnly_ = only; }
    bool masksOnGpu() const { return gpuMasks_; }

private:
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::string file;               // to rebuild a thresholded copy when it serves as a mask
        std::shared_ptr<Image> pixels;  // small pictures made from pixels keep them, for the same reason
        bool target = false;
    };

    TextureInfo Register(SDL_Texture* texture, int width, int height);
    SDL_Texture* Find(TextureId id) const;
    // Draws a camera list or frame into the current target of size (w, h).
    void DrawList_(const DrawList& list, int width, int height);
    // DrawListPainter, onto the current target (outWidth_ x outHeight_).
    void SetClip(const RectF* clip) override;
    void BeginCamera(const DrawCommand& camera) override;
    void DrawSprite(const DrawCommand& c) override;
    void DrawLine(const DrawCommand& c) override;
    void DrawMesh(const DrawCommand& c) override;
    void DrawText(const DrawCommand& c) override;
    // The union of the masks into the mask layer (and its alpha into maskAlpha_ on the CPU path).
    void SetMasks(const std::vector<const DrawCommand*>& masks) override;
    void DrawMasked(const std::vector<const DrawCommand*>& sprites, MaskInteraction interaction) override;

    void ApplyClip();
    void DrawPlaceholderBox(const DrawCommand& c, float width, float height, int outHeight);
    SDL_Texture* MaskTexture(TextureId id, float cutoff);
    void CompositeMasked(const std::vector<const DrawCommand*>& sprites, MaskInteraction interaction,
                         int width, int height);
    SDL_Texture* Scratch(SDL_Texture*& slot, int width, int height);

    SDL_Renderer* renderer_;
    SdlText text_;
    std::unordered_map<int, TextureEntry> textures_;
    std::unordered_map<std::string, SDL_Texture*> maskCopies_;
    int nextId_ = 1;
    float contentScale_ = 1.0f;
    bool present_ = true;
    bool drawCapturedOnly_ = false;
    bool captureNext_ = false;
    std::optional<Image> captured_;
    bool gpuMasks_ = false;
    bool software_ = false;                // SDL's software renderer (see Triangles in the .cpp)
    SDL_Texture* layer_ = nullptr;         // masked sprites are drawn here first
    SDL_Texture* maskLayer_ = nullptr;     // union of the active masks
    SDL_Texture* cpuLayer_ = nullptr;      // CPU path: the composited result, streamed back
    std::vector<std::uint8_t> maskAlpha_;  // CPU path: the mask layer's alpha
    SDL_Texture* currentTarget_ = nullptr;
    int outWidth_ = 0;
    int outHeight_ = 0;
    RectF clip_;  // screen space of the current target
    bool clipOn_ = false;
};

}  // namespace engine
