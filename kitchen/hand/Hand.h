#pragma once
// Hand: the player's one hand at the end of a drawn arm. It reaches out for what the player taps,
// carries one object, exchanges contamination with what it picks up, takes soap and is washed,
// and plays the animations of the continuous actions (chopping, washing, wiping).
//
// One per kitchen scene: it lives and dies with the kitchen (a reload starts with an empty, clean
// hand), so unlike the other single-instance components it does not survive scene loads.
//
// Reaches are frame-stepped routines of this component; several may overlap (a new return while
// another runs), and the last one to write the hand's position in a frame wins.
#include <functional>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GenericSingletonClass.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/IifsaContaminable.h"

struct LeaveKitchen;

namespace Game::Scripts::V2 {

class MoveAbleObject;

class Hand : public GenericSingletonClass<Hand>, public IContaminable, public IifsaContaminable {
public:
    static constexpr float kReachSeconds = 0.5f;

    // The moving part (this object's transform when not set).
    engine::Ref<engine::Transform> handTransform;
    // The arm: a line of three points from the shoulder to the wrist.
    engine::Ref<engine::LineRenderer> armLineRenderer;
    engine::Ref<engine::Transform> elbowTransform;
    engine::Ref<engine::Transform> wristTransfrom;
    engine::Ref<engine::Transform> cuffTransform;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::SpriteRenderer> handSpriteRenderer;
    engine::Picture openHandSprite;
    engine::Picture closeHandSprite;
    engine::Picture soapyOpenHandSprite;
    engine::Picture soapyClosedHandSprite;
    engine::Ref<engine::Animator> handAnimator;
    // A reach is under way: taps on other objects with an empty hand are ignored meanwhile.
    bool isMovingHandToObject = false;
    bool handAnimating = false;
    engine::Vector3 handDefaultLocalPos;
    engine::Vector3 handDefaultPos;
    // Where the hand rests (the hand's parent at start when not set).
    engine::Ref<engine::Transform> parentTransform;
    engine::Ref<MoveAbleObject> ItemInHand;
    bool soaped = false;

    Hand();

    // Takes `obj`: contact flags, the contamination exchange, PickUpMoveableObject.
    void PickUpMoveableObject(MoveAbleObject* obj);
    // Drops the reference to what it held (the object stays where it was put) and opens.
    void EmptyHand();
    // Reaches for `obj`, takes it and comes back; ignored while a reach is under way.
    void MoveAndReturnHandToObjectSequence(MoveAbleObject* obj);
    // Reaches `position`, calls onReachedPosition, stays 1 s, calls onReturning, comes back.
    void MoveAndReturnHandToPositionSequence(engine::Vector3 position,
                                             std::function<void()> onReachedPosition,
                                             std::function<void()> onReturning);

    void AddSoap();
    // Rinsed at the sink: with soap the hand becomes clean; WashHands in every case.
    void WashHand();
    void RemoveSoap();

    // Sets the animator's bool `id` (re-parenting the hand to `targetTrans` first, when given).
    void AnimateHandByBool(std::string_view id, bool value, engine::Transform* targetTrans = nullptr);
    // Fires `trigger`; once `percentageDone` of the clip it starts has played, calls `action`.
    void AnimateHandByTrigger(std::string trigger, std::function<void()> action, float percentageDone);
    // Called by the hand's animations when they end.
    void DeActivateAnimator();

    // Two-way exchange with what it picks up.
    void HandleContamination(IContaminable* other);
    // Open or closed picture, soapy or plain by `soaped`.
    void HandOpen(bool open);

    // Moves the hand to `end` (keeping its z) over `duration`, then calls onReachedPosition, waits
    // and calls onDoneAtPosition. Abandoned without callbacks when the hand is animating.
    engine::Task<void> MoveHandToPosition(engine::Vector3 end, float duration, float waitAtPosition,
                                          std::function<void()> onReachedPosition,
                                          std::function<void()> onDoneAtPosition);
    // Moves the hand back to its resting place over `duration`; the reach is over then.
    engine::Task<void> ReturnHand(float duration);

    // The arm line's width for a reach of length `distance` (1.4 short, 0.7 long).
    static float ArmWidth(float distance);

    engine::Transform* HandTransform() const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // The results are shown over the kitchen: the hand and its arm step out of the picture, so
    // they neither cover the served plate nor sit in front of the results' pages.
    void OnLeaveKitchen(const ::LeaveKitchen& e);
    void TurnHand();
    void StretchArm();
    void ApplyArmWidth(float distance);
    void StartReturn(float duration);
};

}  // namespace Game::Scripts::V2
