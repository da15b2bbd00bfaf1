#pragma once
// The meat thermometer. Tapped while idle, it looks at the pan on its stove: with fryable food in
// it, the needle goes into the food for secondsSpentInFryingObject seconds and the display shows
// the core temperature; the first time it sees the food fried it raises
// TemperatureCheckedAndDoneEvent (once per kitchen). The needle comes out at the end of the check,
// or at once when the food leaves the heat; the display then shows "21" again.
#include <string>

#include "engine/async/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "kitchen/food/IFryable.h"
#include "kitchen/hand/InteractableObject.h"

namespace Game::Scripts::V2 {

class Stove;

class Thermometer : public InteractableObject {
public:
    static constexpr const char* kIdleDisplay = "21";
    static constexpr float kNeedleRotation = 150.0f;

    engine::Ref<engine::SceneObject> meatNeedle;
    // The wire picture while idle.
    engine::Ref<engine::SceneObject> idleNeedleWire;
    // The wire drawn to the inserted needle.
    engine::Ref<engine::LineRenderer> wireLineRenderer;
    engine::Ref<engine::Transform> needleTopAttatchment;
    engine::Ref<engine::Transform> thermometerWireAttatchmentPosition;
    float secondsSpentInFryingObject = 10.0f;
    // The display.
    engine::Ref<engine::ui::Text> temperature;
    engine::Vector3 needleInFryableOffSet;
    bool checkTemperature = false;
    bool needleActive = false;
    engine::Ref<engine::Transform> fryingTransform;
    engine::Ref<IFryable> fryableObject;
    engine::Ref<Stove> stove;
    engine::Routine temperatureCheck;
    bool temperatureCheckedEventInvoked = false;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Taps do the same whatever the hand holds.
    void ClickInteract(InteractableObject*) override {}

    void InsertNeedle();
    void WithdrawNeedle();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;

private:
    engine::Task<void> CheckTemperature();
    void UpdateWire();
    void Display(std::string text);

    int removalListener_ = 0;
};

}  // namespace Game::Scripts::V2
