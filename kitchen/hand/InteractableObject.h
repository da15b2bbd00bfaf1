#pragma once
// InteractableObject: anything in the kitchen the player taps or holds.
//
// A press that is released within kHoldThreshold seconds is a tap (OnPointerClick); a longer one is
// a hold: HoldInteract runs every frame once the threshold has passed, and StopHoldingObject runs
// at the release. While the hand holds something, the press is also handed to the object lying
// under the pressed one (`newTarget`), so that it counts the hold too (the sink under a tool).
//
// The engine's own click (sent on every release over the object, however long the press) is not
// used: whether a release is a tap is decided here, by the time the pointer was down.
#include "engine/input/EventHandlers.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class InteractableObject : public engine::Component, public engine::IDynamicEventHandler {
public:
    static constexpr float kHoldThreshold = 0.2f;

    // Where the object is now (a LocationEnum value): authored for fixed objects, rewritten when a
    // movable object moves.
    int position = 0;
    float timeHeldDown = 0.0f;
    bool pointerClickedDown = false;
    // The object under this one that also received the press.
    engine::Ref<engine::SceneObject> newTarget;
    // The main picture (the object's own renderer when not set).
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // The main sprite's sorting order and sprite-mask interaction.
    virtual void SetSpriteRenderSortingOrder(int number, engine::MaskInteraction smi);
    // The object was tapped while the hand holds `other`.
    virtual void ClickInteract(InteractableObject* other) = 0;
    // One way: this object takes contamination from `other` when it is clean and `other` is not.
    virtual void HandleContamination(InteractableObject* other);
    // Every frame of a hold past the threshold; `other` is what the hand holds (may be null).
    virtual void HoldInteract(InteractableObject* other);
    // A tap.
    void OnPointerClick(engine::PointerEventData& eventData) override;
    // The end of a hold.
    virtual void StopHoldingObject();

    // Hold time so far counts as a tap (frame times summed in float drift by a few ulps: a press
    // of exactly the threshold must stay a tap).
    bool WithinTapTime() const { return timeHeldDown <= kHoldThreshold + kTimeTolerance; }

    bool HandlesEvent(engine::EventKind kind) const override;
    void HandleEvent(engine::EventKind kind, engine::PointerEventData* pointer,
                     engine::BaseEventData* base) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    static constexpr float kTimeTolerance = 1e-4f;
};

}  // namespace Game::Scripts::V2
