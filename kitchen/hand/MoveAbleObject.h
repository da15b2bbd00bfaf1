#pragma once
// MoveAbleObject: anything the hand can carry (food, tools, the cat). It lies in at most one holder
// (`inventoryParent`), or in the hand, or free (bread on the floor).
//
// Tapped with an empty hand, the hand reaches for it; tapped while the hand holds something, it is
// told ClickInteract with the held object (after an InteractEvent).
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/InteractableObject.h"

namespace Game::Scripts::V2 {

// What the object looked like when it was created. The scale is the world scale at that time.
struct InitialTransformValues {
    engine::Vector3 localPosition;
    engine::Vector3 scale = engine::Vector3::one();
    float localRotation = 0.0f;

    void Fields(engine::FieldVisitor& visitor);
};

class MoveAbleObject : public InteractableObject {
public:
    // The holder it lies in, or none.
    engine::Ref<IHasInventory> inventoryParent;
    InitialTransformValues initialTransformValues;
    // Child marker of the grip point and the pose in the hand.
    engine::Ref<engine::Transform> transformPositionInHand;

    // World x, y of the grip marker (of the object itself without one).
    engine::Vector2 GrabPosition() const;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ClickInteract(InteractableObject* other) override;

    // Taken by the hand: the pose in the hand, out of its holder, drawn above the kitchen.
    virtual void PickedUpByHand();
    // Puts the grip point exactly in the hand.
    virtual void UpdateLocalTransformOnPickedUp();
    // Has been placed in `placeOnObject`: raises PutDownObjectFromHand.
    virtual void Placed(IHasInventory* placeOnObject);
    // Local scale and rotation back to the recorded values (the position stays).
    void ResetLocalTransform();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;

    // Applies a grip marker's pose: rotation and scale from it, the position so that the marker
    // lands on the hand's origin.
    void ApplyGripPose(const engine::Transform* positionAndRotation, const engine::Transform* scale);
};

}  // namespace Game::Scripts::V2
