#pragma once
// The stove: tapped with an empty hand it is switched on or off (its hob glows while on); tapped
// while the hand holds a pan, it takes the pan. The pan on it fries only while the stove is on.
#include "engine/scene/Ref.h"
#include "kitchen/hand/Station.h"

namespace Game::Scripts::V2 {

class Pan;

class Stove : public Station {
public:
    // The glowing hob, shown exactly while on.
    engine::Ref<engine::SceneObject> inductionObject;
    bool turnedOn = false;
    engine::Ref<Pan> fryingPan;

    void Toggle();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ClickInteract(InteractableObject* other) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
