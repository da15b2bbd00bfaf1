/*
 * Collects the particles of the effect on the same object into the canvas's draw list, then
 * rewrites the commands just added so that they sort and fade with the canvas.
 */
#include "kitchen/results/UIParticles.h"

#include <limits>

#include "engine/render/CameraView.h"
#include "engine/render/ParticleEffect.h"

namespace Game::Scripts::V2 {

void UIParticles::Populate(engine::ui::UIDrawContext& context) {
    auto* effect = GetComponent<engine::ParticleEffect>();
    if (!effect || !context.out || effect->particleCount() == 0) return;
    engine::CameraView view;
    view.worldToScreen = context.worldToScreen;
    // A quarter of the float maximum keeps the rectangle's size and its far edge, -huge + 2 *
    // huge, finite.
    const float huge = std::numeric_limits<float>::max() / 4.0f;
    view.worldRect = {-huge, -huge, 2.0f * huge, 2.0f * huge};
    engine::DrawList& out = *context.out;
    // Commands before this index were added earlier and must keep their own sorting and alpha.
    const std::size_t first = out.size();
    effect->Collect(view, out);
    const float alpha = DrawColor(context.alpha).a;
    for (std::size_t i = first; i < out.commands.size(); ++i) {
        engine::DrawCommand& c = out.commands[i];
        c.sortingLayer = context.sortingLayer;
        c.sortingOrder = context.sortingOrder;
        c.depth = context.depth;
        c.color.a *= alpha;
    }
}

}  // namespace Game::Scripts::V2
