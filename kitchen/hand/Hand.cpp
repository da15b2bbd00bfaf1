/*
 * Moves the hand, redraws the arm behind it and keeps track of what it holds, its soap and its
 * contamination. A reach runs as a chain of routines: MoveHandToPosition goes to the target, its
 * callbacks do the work there, and StartReturn launches ReturnHand. TurnHand and StretchArm follow
 * each change of position, and LateUpdate repeats them every frame. handAnimating is shared by
 * both sides: while an animation holds it, new reaches are dropped and running movement loops end.
 */
#include "kitchen/hand/Hand.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Awaitables.h"
#include "engine/async/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Vegetable.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "kitchen/hand/PictureField.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Game::Scripts::V2 {
namespace {

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

constexpr float kRadiansToDegrees = 57.29578f;
// The arm's width at start, before any reach.
constexpr float kRestingArmDistance = 20.0f;
constexpr float kStayAtPositionSeconds = 1.0f;

}  // namespace

// Set in the constructor so that it is already in place when GenericSingletonClass::Awake runs.
Hand::Hand() {
    dontDestroyOnLoad = false;
}

void Hand::Fields(engine::FieldVisitor& v) {
    GenericSingletonClass::Fields(v);
    v.Field("handTransform", handTransform);
    v.Field("armLineRenderer", armLineRenderer);
    v.Field("elbowTransform", elbowTransform);
    v.Field("wristTransfrom", wristTransfrom);
    v.Field("cuffTransform", cuffTransform);
    v.Field("mainCamera", mainCamera);
    v.Field("handSpriteRenderer", handSpriteRenderer);
    PictureField(v, "openHandSprite", openHandSprite);
    PictureField(v, "closeHandSprite", closeHandSprite);
    PictureField(v, "soapyOpenHandSprite", soapyOpenHandSprite);
    PictureField(v, "soapyClosedHandSprite", soapyClosedHandSprite);
    v.Field("handAnimator", handAnimator);
    v.Field("parentTransform", parentTransform);
}

engine::Transform* Hand::HandTransform() const {
    if (auto* t = handTransform.Get()) return t;
    return transform();
}

void Hand::Awake() {
    GenericSingletonClass::Awake();
    if (isDestroyed) return;
    engine::Transform* hand = HandTransform();
    // Remembered before any animation can move the hand under another parent; DeActivateAnimator
    // puts it back here, and StretchArm measures the wrist from here.
    if (parentTransform.IsEmpty()) parentTransform = hand->parent();
    if (handSpriteRenderer.IsEmpty()) handSpriteRenderer = hand->GetComponent<engine::SpriteRenderer>();
    if (handAnimator.IsEmpty()) handAnimator = hand->GetComponent<engine::Animator>();
    QEventManager::instance().AddListener<::LeaveKitchen>(this, &Hand::OnLeaveKitchen);
}

// Switches off renderers only, so the component and its routines keep running. Nothing in this
// class switches them on again.
void Hand::OnLeaveKitchen(const ::LeaveKitchen&) {
    if (auto* line = armLineRenderer.Get()) line->SetEnabled(false);
    if (auto* cuff = cuffTransform.Get())
        if (auto* sprite = cuff->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
    if (auto* sprite = handSpriteRenderer.Get()) sprite->SetEnabled(false);
}

void Hand::Start() {
    if (isDestroyed) return;
    if (mainCamera.IsEmpty()) mainCamera = engine::Camera::main();
    engine::Transform* hand = HandTransform();
    // Both forms of the resting place are needed: ReturnHand steers by the world position, shifted
    // by the camera, and finishes on the exact local one.
    handDefaultLocalPos = hand->localPosition();
    handDefaultPos = hand->position();
    ApplyArmWidth(kRestingArmDistance);
}

// Repeated even without a reach, so that the arm still follows when an animation or a new parent
// moves the hand.
void Hand::LateUpdate() {
    if (isDestroyed) return;
    TurnHand();
    StretchArm();
}

void Hand::HandOpen(bool open) {
    const engine::Picture& picture = open ? (soaped ? soapyOpenHandSprite : openHandSprite)
                                          : (soaped ? soapyClosedHandSprite : closeHandSprite);
    // A picture that is not set leaves the current sprite in place.
    if (auto* sr = handSpriteRenderer.Get(); sr && picture) sr->sprite = picture;
}

// The contact flags look at the food's state: only chicken that is not fried and vegetables that
// are not clean mark the hand. The event goes out last, when the object is already held, its
// contamination exchanged and its position set to HAND.
void Hand::PickUpMoveableObject(MoveAbleObject* obj) {
    if (!obj) return;
    ItemInHand = obj;
    obj->transform()->SetParent(HandTransform(), true);
    HandOpen(false);
    obj->PickedUpByHand();
    if (auto* chicken = dynamic_cast<Chicken*>(obj); chicken && !chicken->IsFried) ContactWithMeat = true;
    if (auto* vegetable = dynamic_cast<Vegetable*>(obj); vegetable && !vegetable->IsClean)
        ContactWithVegetable = true;
    if (auto* contaminable = dynamic_cast<IContaminable*>(obj)) HandleContamination(contaminable);
    obj->position = static_cast<int>(Location::HAND);
    ::PickUpMoveableObject e;
    e.mo = obj;
    QEventManager::instance().Raise(e);
}

// Contamination flows from the contaminated side to the clean one, whichever that is: a dirty hand
// spoils a clean item, and a dirty item spoils a clean hand. When both are in the same state
// nothing changes.
void Hand::HandleContamination(IContaminable* other) {
    if (!other || other == this) return;
    if (other->Contaminated && !Contaminated)
        ContaminateBy(other);
    else if (!other->Contaminated && Contaminated)
        other->ContaminateBy(this);
}

void Hand::EmptyHand() {
    ItemInHand = nullptr;
    HandOpen(true);
    // The leading :: picks the global event type, since inside the class the plain name means this
    // method.
    QEventManager::instance().Raise(::EmptyHand{});
}

void Hand::AddSoap() {
    QEventManager::instance().Raise(AddSoapToHand{});
    soaped = true;
    // Has to follow the change of soaped, because HandOpen chooses the picture by it.
    HandOpen(true);
}

void Hand::WashHand() {
    if (soaped) {
        ContactWithVegetable = false;
        ContactWithMeat = false;
        ClearContamination();
        engine::Log::Info("Hand is now clean");
    }
    ::WashHands e;
    // Washing leaves soaped as it was, so the event reports whether this wash really cleaned the
    // hand; RemoveSoap ends the soapy state separately.
    e.withSoap = soaped;
    QEventManager::instance().Raise(e);
}

void Hand::RemoveSoap() {
    soaped = false;
    HandOpen(true);
}

// handAnimating is set even without an animator, so reaches are held off either way. Passing false
// clears the bool but leaves the animator enabled and the hand under its current parent;
// DeActivateAnimator undoes both.
void Hand::AnimateHandByBool(std::string_view id, bool value, engine::Transform* targetTrans) {
    engine::Transform* hand = HandTransform();
    if (targetTrans && hand->parent() != targetTrans) hand->SetParent(targetTrans, true);
    handAnimating = value;
    engine::Animator* animator = handAnimator.Get();
    if (!animator) return;
    if (value && !animator->enabled()) animator->SetEnabled(true);
    animator->SetBool(id, value);
}

void Hand::AnimateHandByTrigger(std::string trigger, std::function<void()> action, float percentageDone) {
    engine::Animator* animator = handAnimator.Get();
    if (!animator) {
        // With no animator the action runs at once, so whatever the caller hangs on it still
        // happens.
        if (action) action();
        return;
    }
    animator->SetEnabled(true);
    animator->SetTrigger(trigger);
    // The routine outlives this call, so it holds a reference it can check again instead of the
    // raw pointer. If the animator is gone by then, the length stays 0 and the action follows
    // without a clip to wait for.
    engine::Ref<engine::Animator> ref = animator;
    StartRoutine([ref, action = std::move(action), percentageDone]() -> engine::Task<void> {
        // The trigger is taken in this frame's animation step; the new clip's length is known after.
        co_await engine::EndOfFrame();
        float length = 0.0f;
        if (auto* a = ref.Get()) length = a->GetCurrentClipLength();
        // For a clip of 2 s and percentageDone 0.5, the action comes after 1 s.
        co_await engine::Delay(static_cast<double>(length * percentageDone));
        if (action) action();
    });
}

void Hand::DeActivateAnimator() {
    handAnimating = false;
    if (auto* rest = parentTransform.Get()) HandTransform()->SetParent(rest, true);
    if (auto* animator = handAnimator.Get()) animator->SetEnabled(false);
}

void Hand::MoveAndReturnHandToObjectSequence(MoveAbleObject* obj) {
    if (isMovingHandToObject || !obj) return;
    isMovingHandToObject = true;
    engine::Ref<MoveAbleObject> target = obj;
    // Read once at the start: an object that moves during the reach is still grabbed at its old
    // spot.
    engine::Vector2 grab = obj->GrabPosition();
    StartRoutine([this, target, grab] {
        return MoveHandToPosition(
            engine::Vector3(grab.x, grab.y, 0.0f), kReachSeconds, 0.0f,
            [this, target] {
                // If the object vanished on the way nothing is picked up, but the return still
                // starts, and that is what clears isMovingHandToObject.
                if (auto* o = target.Get()) PickUpMoveableObject(o);
            },
            [this] { StartReturn(kReachSeconds); });
    });
}

void Hand::MoveAndReturnHandToPositionSequence(engine::Vector3 position,
                                               std::function<void()> onReachedPosition,
                                               std::function<void()> onReturning) {
    StartRoutine([this, position, onReachedPosition = std::move(onReachedPosition),
                  onReturning = std::move(onReturning)] {
        return MoveHandToPosition(position, kReachSeconds, kStayAtPositionSeconds, onReachedPosition,
                                  [this, onReturning] {
                                      if (onReturning) onReturning();
                                      StartReturn(kReachSeconds);
                                  });
    });
}

void Hand::StartReturn(float duration) {
    StartRoutine([this, duration] { return ReturnHand(duration); });
}

engine::Task<void> Hand::MoveHandToPosition(engine::Vector3 end, float duration, float waitAtPosition,
                                            std::function<void()> onReachedPosition,
                                            std::function<void()> onDoneAtPosition) {
    if (handAnimating) {
        // No return will follow this reach, so the flag is cleared here; otherwise later taps on
        // objects would stay ignored.
        isMovingHandToObject = false;
        co_return;
    }
    engine::Transform* hand = HandTransform();
    const engine::Vector3 start = hand->position();
    end.z = start.z;
    float elapsed = 0.0f;
    // An animation that starts during the reach ends the loop early; the hand then jumps to the
    // end point and the callbacks still run.
    while (elapsed < duration && !handAnimating) {
        hand->SetPosition(engine::Vector3::Lerp(start, end, duration > 0.0f ? elapsed / duration : 1.0f));
        TurnHand();
        StretchArm();
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The last step of the loop normally stops a little short of the end, so the exact position is
    // set here before the callback acts on it.
    hand->SetPosition(end);
    TurnHand();
    StretchArm();
    if (onReachedPosition) onReachedPosition();
    if (waitAtPosition > 0.0f) co_await engine::Delay(waitAtPosition);
    if (onDoneAtPosition) onDoneAtPosition();
}

engine::Task<void> Hand::ReturnHand(float duration) {
    engine::Transform* hand = HandTransform();
    const engine::Vector3 start = hand->position();
    float cameraX = 0.0f;
    if (auto* cam = mainCamera.Get()) cameraX = cam->transform()->position().x;
    // The resting place travels with the camera: with a default x of 3 and the camera at x 20, the
    // hand heads for x 23. Without a camera the offset is 0.
    const engine::Vector3 end(handDefaultPos.x + cameraX, handDefaultPos.y, 0.0f);
    float elapsed = 0.0f;
    while (elapsed < duration && !handAnimating) {
        hand->SetPosition(engine::Vector3::Lerp(start, end, duration > 0.0f ? elapsed / duration : 1.0f));
        TurnHand();
        StretchArm();
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    hand->SetLocalPosition(handDefaultLocalPos);
    // The reach ends here, so the next tap on an object is accepted.
    isMovingHandToObject = false;
    StretchArm();
}

void Hand::TurnHand() {
    engine::Transform* elbow = elbowTransform.Get();
    if (!elbow) return;
    engine::Transform* hand = HandTransform();
    engine::Vector3 direction = (hand->position() - elbow->position()).normalized();
    // Taking x before y measures the angle from straight up, and the minus sign makes a lean to
    // the right negative: a hand directly above the elbow gives 0, one directly to its right gives
    // -90.
    float angle = std::atan2(direction.x, direction.y) * -kRadiansToDegrees;
    hand->SetRotation(angle);
    if (auto* cuff = cuffTransform.Get()) cuff->SetRotation(angle);
}

// Reduces to k = (45 - distance) / 27, kept between 0 and 1. Up to 18 the arm is 1.4 wide, from 45
// on it is 0.7, and at 31.5 k is 0.5 and the width 1.05. The resting distance of 20 gives about
// 1.35.
float Hand::ArmWidth(float distance) {
    float s = (distance - 45.0f) * (0.5f / 27.0f) + 1.5f;
    float k = std::clamp((1.5f - s) / 0.5f, 0.0f, 1.0f);
    return 0.7f + 0.7f * k;
}

void Hand::ApplyArmWidth(float distance) {
    float w = ArmWidth(distance);
    if (auto* line = armLineRenderer.Get()) line->SetWidth(w);
    // The cuff scales along with the sleeve: width 0.7 gives it 0.2 by 0.2, and width 1.4 gives
    // 0.43 by 0.5.
    if (auto* cuff = cuffTransform.Get())
        cuff->SetLocalScale({0.2f + (w - 0.7f) * (0.23f / 0.7f), 0.2f + (w - 0.7f) * (0.3f / 0.7f), 0.0f});
}

void Hand::StretchArm() {
    engine::LineRenderer* line = armLineRenderer.Get();
    engine::Transform* wrist = wristTransfrom.Get();
    engine::Transform* rest = parentTransform.Get();
    if (!line || !wrist || !rest) return;
    if (line->positionCount() < 3) line->SetPositionCount(3);
    const engine::Vector3 lineLocal = line->transform()->localPosition();
    engine::Vector3 w = wrist->position() - rest->position();
    // Turns the wrist's offset from the resting parent into one from the line. The absolute values
    // amount to subtracting lineLocal when the line sits at x of 0 or more and y of 0 or less: at
    // (2, -3), x loses 2 and y gains 3.
    w.x -= std::fabs(lineLocal.x);
    w.y += std::fabs(lineLocal.y);
    engine::Vector3 p0(w.x, w.y, 1.0f);
    // The shoulder end keeps its x and y, because GameCamera moves this last point when the
    // screen's shape changes.
    engine::Vector3 p2 = line->GetPosition(2);
    p2.z = 1.0f;
    line->SetPosition(0, p0);
    line->SetPosition(2, p2);
    // The middle point is halfway between the ends, which keeps the arm straight.
    line->SetPosition(1, engine::Vector3((p0.x + p2.x) * 0.5f, (p0.y + p2.y) * 0.5f, 1.0f));
    // The cuff covers the seam between sleeve and hand, so it sits on the wrist however far the
    // hand reaches (it shares the arm's parent; the line's points are relative to the line).
    if (auto* cuff = cuffTransform.Get()) {
        engine::Vector3 c = wrist->position() - rest->position();
        c.z = 0.0f;
        cuff->SetLocalPosition(c);
    }
    ApplyArmWidth(engine::Vector3::Distance(w, lineLocal));
}

}  // namespace Game::Scripts::V2
