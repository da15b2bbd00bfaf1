#pragma once
// The headless render backend: draws nothing, keeps what it was asked to draw. Tests read the
// last frame's draw list and what each render target last received.
#include <unordered_map>

#include "engine/render/ApproximateTextMeasurer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SizeOnlyTextureProvider.h"

namespace engine {

class RecordingRenderBackend : public RenderBackend {
public:
    TextureProvider& Textures() override { return textures_; }
    const TextMeasurer& Text() const override { return text_; }
    void Submit(const DrawList& frame) override;
    TextureInfo CreateRenderTarget(int width, int height) override;
    void RenderToTarget(TextureId target, const DrawList& list) override;
    std::optional<TextureInfo> CopyTexture(TextureId source) override;

    const DrawList& LastDrawList() const { return last_; }
    long framesSubmitted() const { return frames_; }
    // The last list drawn into a render target (empty if none).
    const DrawList& TargetDrawList(TextureId target) const;
    SizeOnlyTextureProvider& sizes() { return textures_; }

private:
    SizeOnlyTextureProvider textures_;
    ApproximateTextMeasurer text_;
    DrawList last_;
    std::unordered_map<int, DrawList> targets_;
    long frames_ = 0;
};

}  // namespace engine
