#pragma once
// The button above the sink that fills it (running-water icon) or drains it (empty-water icon).
#include "engine/render/Picture.h"
#include "kitchen/hand/BasicSpriteButton.h"

namespace Game::Scripts::V2 {

class FillSinkButton : public BasicSpriteButton {
public:
    engine::Picture runningWaterSprite;
    engine::Picture emptyWaterSprite;

    // Swaps the icon in place (the button stays where it is).
    void SetIcon(const engine::Picture& icon);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
