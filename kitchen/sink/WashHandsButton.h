#pragma once
// The wash-hands button above the sink. It follows the hand: it shows (soapy or plain icon) when
// soap is added, after a wash and whenever the hand becomes empty, and hides when the hand takes
// something.
#include "engine/render/Picture.h"
#include "engine/scene/Ref.h"
#include "kitchen/hand/BasicSpriteButton.h"
#include "telemetry/KitchenEvents.h"

namespace Game::Scripts::V2 {

class Hand;

class WashHandsButton : public BasicSpriteButton {
public:
    engine::Picture washHandSprite;
    engine::Picture washHandWithSoapSprite;
    // The kitchen's hand when not set.
    engine::Ref<Hand> hand;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void OnAddSoap(const AddSoapToHand&);
    void OnWashHands(const WashHands&);
    void OnEmptyHand(const ::EmptyHand&);
    void OnPickUp(const ::PickUpMoveableObject&);
    Hand* TheHand();
};

}  // namespace Game::Scripts::V2
