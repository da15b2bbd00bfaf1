/*
 * Passes a click on to Hand::AddSoap, unless there is no Hand or it holds an item.
 */
#include "kitchen/sink/HandSoapBottle.h"

#include "kitchen/hand/Hand.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

void HandSoapBottle::OnPointerClick(engine::PointerEventData&) {
    Hand* hand = Hand::Instance();
    if (!hand || hand->ItemInHand) return;
    hand->AddSoap();
}

void HandSoapBottle::ClickInteract(InteractableObject*) {}

}  // namespace Game::Scripts::V2
