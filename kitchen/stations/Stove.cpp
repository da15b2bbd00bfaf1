/*
 * Switches the heat and passes its state to the pan. Stove and pan are linked both ways, either in
 * Awake or when a pan is put on. Toggle then reaches the pan through StoveTurned, while other
 * listeners hear TurnOnStove.
 */
#include "kitchen/stations/Stove.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/stations/Pan.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void Stove::Fields(engine::FieldVisitor& v) {
    Station::Fields(v);
    v.Field("inductionObject", inductionObject);
    v.Field("turnedOn", turnedOn);
}

void Stove::Awake() {
    Station::Awake();
    // A pan that starts the scene on the stove is in its care.
    if (InventoryStrategy* inv = Inventory())
        for (MoveAbleObject* mo : inv->Objects())
            if (auto* pan = dynamic_cast<Pan*>(mo)) {
                pan->SetStove(this);
                fryingPan = pan;
            }
    if (auto* glow = inductionObject.Get()) glow->SetActive(turnedOn);
}

void Stove::OnPointerClick(engine::PointerEventData& eventData) {
    Hand* hand = Hand::Instance();
    // Only an empty hand switches the stove; with an item, or with no Hand at all, the tap takes
    // the base class's path.
    if (hand && !hand->ItemInHand) {
        Toggle();
        return;
    }
    Station::OnPointerClick(eventData);
}

void Stove::Toggle() {
    turnedOn = !turnedOn;
    TurnOnStove e;
    e.Stove = this;
    e.On = turnedOn;
    QEventManager::instance().Raise(e);
    if (auto* glow = inductionObject.Get()) glow->SetActive(turnedOn);
    if (Pan* pan = fryingPan.Get()) pan->StoveTurned(turnedOn);
}

void Stove::ClickInteract(InteractableObject* other) {
    // Only a pan goes on the stove.
    auto* pan = dynamic_cast<Pan*>(other);
    if (!pan) return;
    PositionAndAddToinventory(pan);
    Hand::Instance()->EmptyHand();
    // SetStove comes before StoveTurned, so the pan knows its stove when told of the heat; on a
    // hob already on, it hears true right away.
    pan->SetStove(this);
    fryingPan = pan;
    pan->StoveTurned(turnedOn);
}

}  // namespace Game::Scripts::V2
