/*
 * Stores copies of submitted commands in place of drawing them, one list for the last frame and
 * one per render target; each new list replaces the one before.
 */
#include "engine/render/RecordingRenderBackend.h"

namespace engine {

void RecordingRenderBackend::Submit(const DrawList& frame) {
    last_.commands = frame.commands;
    ++frames_;
}

TextureInfo RecordingRenderBackend::CreateRenderTarget(int width, int height) {
    return textures_.Make(width, height);
}

void RecordingRenderBackend::RenderToTarget(TextureId target, const DrawList& list) {
    targets_[target.value].commands = list.commands;
}

// The copy gets its own texture entry of the same size; an unknown source gives nullopt.
std::optional<TextureInfo> RecordingRenderBackend::CopyTexture(TextureId source) {
    auto info = textures_.Find(source);
    if (!info) return std::nullopt;
    return textures_.Make(info->width, info->height);
}

const DrawList& RecordingRenderBackend::TargetDrawList(TextureId target) const {
    // Static, because the function returns a reference.
    static const DrawList kEmpty;
    auto it = targets_.find(target.value);
    return it == targets_.end() ? kEmpty : it->second;
}

}  // namespace engine
