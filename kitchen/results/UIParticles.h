#pragma once
// Draws the particle effect on its own object inside a screen canvas, in the canvas's drawing order.
// A particle effect is a world renderer and would be drawn under every screen canvas; under an
// overlay canvas its world space is the screen in pixels, so its particles (sizes and speeds in
// pixels) are drawn here with the canvas instead.
#include "engine/ui/Graphic.h"

namespace Game::Scripts::V2 {

class UIParticles : public engine::ui::Graphic {
public:
    UIParticles() { raycastTarget = false; }

    void Populate(engine::ui::UIDrawContext& context) override;
    bool IsRaycastLocationValid(engine::Vector2) const override { return false; }
};

}  // namespace Game::Scripts::V2
