/*
 * Switches the wash-hands button between its plain and soapy pictures as hand events arrive on the
 * event bus. Adding soap and washing each imply a picture by themselves, while an emptied hand may
 * be in either state, so that handler looks at the hand's soap flag.
 */
#include "kitchen/sink/WashHandsButton.h"

#include "kitchen/hand/Hand.h"
#include "kitchen/hand/PictureField.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void WashHandsButton::Fields(engine::FieldVisitor& v) {
    BasicSpriteButton::Fields(v);
    PictureField(v, "washHandSprite", washHandSprite);
    PictureField(v, "washHandWithSoapSprite", washHandWithSoapSprite);
    v.Field("hand", hand);
}

void WashHandsButton::Awake() {
    BasicSpriteButton::Awake();
    auto& bus = QEventManager::instance();
    bus.AddListener<AddSoapToHand>(this, &WashHandsButton::OnAddSoap);
    bus.AddListener<WashHands>(this, &WashHandsButton::OnWashHands);
    bus.AddListener<::EmptyHand>(this, &WashHandsButton::OnEmptyHand);
    bus.AddListener<::PickUpMoveableObject>(this, &WashHandsButton::OnPickUp);
}

// A hand found through the global instance is stored in the field, so later calls take the first
// branch. The result can still be null.
Hand* WashHandsButton::TheHand() {
    if (Hand* h = hand.Get()) return h;
    Hand* h = Hand::Instance();
    hand = h;
    return h;
}

void WashHandsButton::OnAddSoap(const AddSoapToHand&) {
    DisplayButton(washHandWithSoapSprite);
}

void WashHandsButton::OnWashHands(const WashHands&) {
    DisplayButton(washHandSprite);
}

void WashHandsButton::OnEmptyHand(const ::EmptyHand&) {
    Hand* h = TheHand();
    // Without a hand the plain picture is used.
    DisplayButton(h && h->soaped ? washHandWithSoapSprite : washHandSprite);
}

void WashHandsButton::OnPickUp(const ::PickUpMoveableObject&) {
    HideButton();
}

}  // namespace Game::Scripts::V2
