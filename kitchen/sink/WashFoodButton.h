#pragma once
// The rinse button above the sink: hidden until the hand takes a rinsable food, then shown with
// that food's icon; hidden again when the hand becomes empty.
#include "engine/render/Picture.h"
#include "kitchen/hand/BasicSpriteButton.h"
#include "telemetry/KitchenEvents.h"

namespace Game::Scripts::V2 {

class WashFoodButton : public BasicSpriteButton {
public:
    engine::Picture washChickenSprite;
    engine::Picture washLettuceSprite;
    engine::Picture washBreadSprite;
    engine::Picture washMelonSprite;
    engine::Picture washAvocadoSprite;
    engine::Picture washTomatoSprite;
    engine::Picture washBrocoliSprite;

    // The icon for `food`'s kind; empty for a kind without one.
    const engine::Picture* IconFor(const MoveAbleObject& food) const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void OnEmptyHand(const ::EmptyHand&);
    void OnPickUp(const ::PickUpMoveableObject& e);
};

}  // namespace Game::Scripts::V2
