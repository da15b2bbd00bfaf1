#pragma once
// The fridge: the recipe's chicken and vegetables start on its shelves, each kind in its own slot.
// Tapped, it opens or closes its door; what lies inside can be tapped only while the door is open.
// Tapped while open with something in the hand, it takes the object back to its shelf slot.
#include "engine/animation/Animator.h"
#include "engine/scene/Ref.h"
#include "kitchen/hand/Station.h"

namespace Game::Scripts::V2 {

class Fridge : public Station {
public:
    static constexpr const char* kOpenTrigger = "FridgeOpen";
    static constexpr const char* kCloseTrigger = "FridgeClose";

    // Offers the triggers "FridgeOpen" and "FridgeClose" (the fridge's own animator when not set).
    engine::Ref<engine::Animator> doorAnim;
    bool open = false;
    // Shelf slots by kind.
    engine::Ref<engine::Transform> chickenPosition;
    engine::Ref<engine::Transform> lettucePosition;
    engine::Ref<engine::Transform> avocadoPosition;
    engine::Ref<engine::Transform> melonTransform;
    engine::Ref<engine::Transform> tomatoTransform;
    engine::Ref<engine::Transform> brocoliTransform;
    // The slot last used.
    engine::Ref<engine::Transform> transformInFridge;

    // A new ingredient goes to its kind's slot, which becomes its home in the fridge.
    void AddInitialItem(MoveAbleObject* mo);
    void ToggleDoor();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ClickInteract(InteractableObject* other) override;
    // A plain inventory: the shelves keep their own depths.
    void SetInventoryStrategy() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Transform* SlotFor(const MoveAbleObject& mo) const;
    // The colliders of everything inside follow the door.
    void UpdateContentColliders();
};

}  // namespace Game::Scripts::V2
