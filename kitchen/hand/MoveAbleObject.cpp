/*
 * Handles an object's passage between its holder and the hand. A tap either sends the empty hand
 * to fetch the object or offers it the held item; PickedUpByHand then poses it and takes it out of
 * its holder, and Placed announces its new holder. The pose recorded in Awake lets
 * ResetLocalTransform undo the rotation and scale of the grip.
 */
#include "kitchen/hand/MoveAbleObject.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void InitialTransformValues::Fields(engine::FieldVisitor& v) {
    v.Field("localPosition", localPosition);
    v.Field("scale", scale);
    v.Field("localRotation", localRotation);
}

void MoveAbleObject::Fields(engine::FieldVisitor& v) {
    InteractableObject::Fields(v);
    v.Field("transformPositionInHand", transformPositionInHand);
}

void MoveAbleObject::Awake() {
    InteractableObject::Awake();
    engine::Transform* t = transform();
    initialTransformValues.localPosition = t->localPosition();
    initialTransformValues.scale = t->lossyScale();
    initialTransformValues.localRotation = t->localRotation();
}

void MoveAbleObject::Start() {}

engine::Vector2 MoveAbleObject::GrabPosition() const {
    const engine::Transform* grip = transformPositionInHand.Get();
    return (grip ? grip : transform())->position().xy();
}

void MoveAbleObject::OnPointerClick(engine::PointerEventData&) {
    Hand* hand = Hand::Instance();
    MoveAbleObject* held = hand->ItemInHand.Get();
    if (!held) {
        hand->MoveAndReturnHandToObjectSequence(this);
        return;
    }
    // The event is raised before ClickInteract, because an override may change what the hand
    // holds.
    InteractEvent e;
    e.on = this;
    e.with = held;
    QEventManager::instance().Raise(e);
    ClickInteract(held);
}

void MoveAbleObject::ClickInteract(InteractableObject*) {}

// The pose is local to whatever parent the object has at this moment, as nothing here attaches it
// to the hand. Leaving the inventory also clears `inventoryParent`. Sorting order 3 lifts it above
// placed objects, which Station draws at 0.
void MoveAbleObject::PickedUpByHand() {
    UpdateLocalTransformOnPickedUp();
    if (IHasInventory* holder = inventoryParent.Get())
        if (InventoryStrategy* inventory = holder->Inventory()) inventory->RemoveFromInventory(this);
    SetSpriteRenderSortingOrder(3, engine::MaskInteraction::None);
}

void MoveAbleObject::UpdateLocalTransformOnPickedUp() {
    const engine::Transform* grip = transformPositionInHand.Get();
    ApplyGripPose(grip, grip);
}

void MoveAbleObject::ApplyGripPose(const engine::Transform* positionAndRotation,
                                   const engine::Transform* scale) {
    engine::Transform* t = transform();
    if (positionAndRotation) {
        t->SetLocalRotation(positionAndRotation->localRotation());
        // A marker at local (0.3, 1.0, 0) puts the object at (-0.3, -1.0, 0). With an unrotated
        // marker of unit scale, the two offsets cancel and the marker sits on the parent's origin.
        t->SetLocalPosition(-positionAndRotation->localPosition());
    } else {
        t->SetLocalRotation(0.0f);
        t->SetLocalPosition(engine::Vector3::zero());
    }
    if (scale) t->SetLocalScale(scale->localScale());
}

// Only announces the placement; the caller has already moved the object and updated the inventory.
void MoveAbleObject::Placed(IHasInventory* placeOnObject) {
    Game::Scripts::V2::PutDownObjectFromHand e;
    e.putDownObject = this;
    e.newPosition = placeOnObject;
    QEventManager::instance().Raise(e);
}

void MoveAbleObject::ResetLocalTransform() {
    engine::Transform* t = transform();
    t->SetLocalScale(initialTransformValues.scale);
    t->SetLocalRotation(initialTransformValues.localRotation);
}

}  // namespace Game::Scripts::V2
