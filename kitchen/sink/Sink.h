#pragma once
// The sink: filled and drained by its button, given detergent from the bottle, it washes hands and
// rinses food under the tap, takes dirty tools (pan, plate, knife, cutting board) and, scrubbed
// with the brush for `washTime` seconds while filled, washes them onto the drying rack. Detergent
// in the water makes the wash clean them; without it they reach the rack as dirty as they were.
//
// Scrubbing progress adds up over several holds; it starts again from zero whenever the sink's
// contents change.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "kitchen/hand/Station.h"

namespace Game::Scripts::V2 {

class Bubble;
class DryingRack;
class FillSinkButton;
class VisualTimer;
class WashFoodButton;
class WashHandsButton;
class Water;

class Sink : public Station {
public:
    static constexpr float kDefaultWashTime = 5.0f;
    static constexpr float kWaterSeconds = 1.0f;

    engine::Ref<engine::Transform> cuttingBoardPositionTransform;
    engine::Ref<engine::Transform> knifePositionTransform;
    engine::Ref<engine::Transform> platePositionTransform;
    engine::Ref<engine::Transform> panPositionTransform;
    std::vector<engine::Ref<Bubble>> bubblesInSink;
    std::vector<engine::Ref<Water>> waterList;
    engine::Ref<engine::SceneObject> waterStream;
    bool waterFilled = false;
    bool dishWashingLiquidAdded = false;
    // The detergent lying in the empty sink.
    engine::Ref<engine::SceneObject> liquidSoap;
    engine::Ref<FillSinkButton> fillSinkWithWaterButton;
    engine::Ref<WashHandsButton> washHandButton;
    engine::Ref<WashFoodButton> washFoodButton;
    engine::Ref<DryingRack> dryingRack;
    engine::Ref<engine::SceneObject> tapAndStreamObject;
    engine::Ref<VisualTimer> timer;
    float startWashTime = 0.0f;
    float washTime = kDefaultWashTime;
    // Bool "washing": the bubbles churn while scrubbing.
    engine::Ref<engine::Animator> bubbleAnimator;
    bool itemsWashed = false;
    bool startWash = true;

    void AddWater();
    void EmptyOutWater();
    void AddDishwashingLiquid();
    // The hand goes to the tap and is washed (clean only when soapy).
    void WashHand();
    // The hand rinses what it holds under the tap.
    void WashFood();
    // Everything in the sink goes to the drying rack; the sink is drained.
    void WashItems();
    // Progress back to zero, bar hidden.
    void ResetTimer();

    bool IsBarShowing() const { return barShowing_; }
    bool WaterRisen() const { return waterFilled && !waterRising_; }

    void ClickInteract(InteractableObject* other) override;
    void HoldInteract(InteractableObject* other) override;
    void StopHoldingObject() override;
    // A plain inventory: the slots fix where everything stands.
    void SetInventoryStrategy() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnFillButton();
    void OnWaterRisen();
    void ShowBubbles();
    void ShowBar(bool show);
    void SetWashing(bool washing);
    void ShowTap(bool show);
    // Puts `mo` on the slot of its kind; false when it has none.
    bool PutOnSlot(MoveAbleObject* mo);

    bool waterRising_ = false;
    bool barShowing_ = false;
    bool bubblesShown_ = false;
    std::vector<engine::Tween> waterTweens_;
};

}  // namespace Game::Scripts::V2
