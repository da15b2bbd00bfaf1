#pragma once
// The button that offers a fallen slice of bread back to the player. The bread calls
// ActivateButtonForBread at the end of its fall: the button rises into view at the bottom of the
// screen, a little right of the middle. Tapped with an empty hand, the hand bends down for the
// slice (its "PickUpBread" animation) and takes it half-way through; with anything in the hand
// (or a reach under way) the tap does nothing.
#include "engine/input/EventHandlers.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::V2 {

class Bread;
class Hand;

class DroppedBreadButton : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr const char* kPickUpBread = "PickUpBread";
    static constexpr float kStartLocalY = -15.0f;
    static constexpr float kShownLocalY = -10.6f;
    static constexpr float kShowSeconds = 0.3f;
    // Right of the camera by this share of its own width.
    static constexpr float kWidthShift = 0.7f;
    // The slice is taken when this share of the hand's clip has played.
    static constexpr float kPickUpAt = 0.5f;

    // The kitchen's hand when not set.
    engine::Ref<Hand> hand;
    engine::Ref<Bread> droppedBread;
    // The main camera when not set.
    engine::Ref<engine::Camera> camera;
    // Its own width (world units), read when it starts: its rect, else its collider, else its picture.
    float rectWidth = 0.0f;

    // Shows the button for `bread`.
    virtual void ActivateButtonForBread(Bread* bread);
    // The tap.
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void PickUpDroppedBread();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void ReadWidth();
    void Hide();

    engine::Tween move_;
    engine::Tween grow_;
    bool widthRead_ = false;
};

}  // namespace Game::Scripts::V2
