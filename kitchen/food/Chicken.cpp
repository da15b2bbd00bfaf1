/*
 * Takes a chicken from raw and whole through cutting and frying. HoldInteract advances the cut and
 * spreads contamination at its start; Cut then replaces the whole picture with separate pieces,
 * which sorting and grip must handle from there on. Repeated FryFryable calls start or resume the
 * tween that drives temperature, and turn that temperature into colours and the fried state. A
 * pick-up pauses the tween and clears IsFrying, so the next FryFryable call resumes it.
 */
#include "kitchen/food/Chicken.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "kitchen/food/CutOverTime.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/hand/PictureField.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {
namespace {

// Progress of value through a stage, held between 0 and 1: 30 in a stage from 20 to 60 gives 10 /
// 40 = 0.25. A stage of no length counts as finished, which also avoids dividing by zero.
float Fraction(float value, float from, float to) {
    return to > from ? std::clamp((value - from) / (to - from), 0.0f, 1.0f) : 1.0f;
}

// Replaces the whole colour, so any tint on the renderer gives way to white.
void SetAlpha(const engine::Ref<engine::SpriteRenderer>& ref, float alpha) {
    if (auto* sr = ref.Get()) sr->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
}

}  // namespace

void Chicken::Fields(engine::FieldVisitor& v) {
    MoveAbleObject::Fields(v);
    PictureField(v, "cutSprite", cutSprite);
    v.Field("cutRawChicken", cutRawChicken);
    v.Field("rawMeat", rawMeat);
    v.Field("dots", dots);
    v.Field("stripes", stripes);
    v.Field("dotsStripesSpriteList", dotsStripesSpriteList);
    v.Field("cutMeatBoneSpritesList", cutMeatBoneSpritesList);
    PictureField(v, "friedSprite", friedSprite);
    v.Field("cutTransformPositionInHand", cutTransformPositionInHand);
    v.Field("cutOverTime", cutOverTime);
    v.Field("rawTemp", rawTemp);
    v.Field("browningTemp", browningTemp);
    v.Field("linesFryTemp", linesFryTemp);
    v.Field("maxTemp", maxTemp);
    v.Field("overCookedTemp", overCookedTemp);
    v.Field("boxCollider2D", boxCollider2D);
}

void Chicken::Awake() {
    MoveAbleObject::Awake();
    ContaminateBy(nullptr);
    // Assigned here after the base Awake, so values these two fields held earlier are overwritten.
    maxFryTime = 50.0f;
    doneTemperature = 74.0f;
    if (boxCollider2D.IsEmpty()) boxCollider2D = GetComponent<engine::BoxCollider2D>();
    if (!cutOverTime) cutOverTime = CutOverTime::Of(*this);
}

void Chicken::Update() {
    temp = temperature;
    MoveAbleObject::Update();
}

void Chicken::HoldInteract(InteractableObject* other) {
    Knife* knife = CutOverTime::KnifeForCutting(*this, other);
    if (!knife) return;
    cuttingHold_ = true;
    Hand::Instance()->AnimateHandByBool("Chopping", true, transform());
    if (canStartCut) {
        knife->HandleContamination(this);
        StartCutting e;
        e.CutAbleObject = this;
        e.knife = knife;
        QEventManager::instance().Raise(e);
        knife->ContactWithMeat = true;
        // Tested before CutState moves to SemiCut, or the counter would never be reached. A later
        // start on the same chicken is no longer Whole and does not spread to the counter again.
        if (CutState == CutState::Whole)
            if (CounterTop* counter = CutOverTime::CounterUnderBoard(*this))
                counter->AddContaminationToSelfAndNeighbours(true);
        CutState = CutState::SemiCut;
        canStartCut = false;
    }
    if (auto* progress = cutOverTime.Get()) progress->CutStep(*this);
}

void Chicken::StopHoldingObject() {
    CutOverTime::EndHold(*this, CutState == CutState::Cut, cuttingHold_, canStartCut);
}

void Chicken::Cut() {
    CutState = CutState::Cut;
    // The whole picture is switched off rather than exchanged; cutSprite serves here only to size
    // the collider.
    if (auto* whole = spriteRenderer.Get()) whole->SetEnabled(false);
    if (auto* pieces = cutRawChicken.Get()) pieces->SetActive(true);
    if (auto* box = boxCollider2D.Get(); box && cutSprite) box->size = cutSprite.size();
    Hand::Instance()->AnimateHandByBool("Chopping", false, transform());
    CompletedCutting e;
    e.CutAbleObject = this;
    QEventManager::instance().Raise(e);
}

void Chicken::BecomeFried() {
    // Frying through ends the contamination the chicken has had since Awake.
    ClearContamination();
    IsFried = true;
    IsDone = true;
}

// Each call matches the look to the current temperature. With rawTemp 20 and browningTemp 60, a
// temperature of 30 tints the meat halfway (30 / 60) and shows the dots at 1 - 0.25 = 0.75. The
// stripes fade in during the next stage.
void Chicken::FryFryable() {
    if (temperature > maxTemp) {
        BecomeFried();
        PauseFrying();
        return;
    }
    if (!IsFrying) {
        BeginCalculateTemp();
        // Once it has started frying it may be served, done or not.
        IsDone = true;
    }
    IsFrying = true;
    if (temperature <= rawTemp) return;
    if (temperature <= browningTemp) {
        if (auto* meat = rawMeat.Get())
            meat->color = engine::Color::Lerp(engine::Color::white(), kBrownedColor,
                                              Fraction(temperature, 0.0f, browningTemp));
        SetAlpha(dots, 1.0f - Fraction(temperature, rawTemp, browningTemp));
    } else if (temperature <= linesFryTemp) {
        SetAlpha(stripes, Fraction(temperature, browningTemp, linesFryTemp));
    } else if (temperature > doneTemperature && !IsFried) {
        BecomeFried();
    }
}

void Chicken::BeginCalculateTemp() {
    // A paused animation is resumed even below rawTemp: two would fight over the temperature.
    if (temperature > rawTemp || fryingTween_.IsActive()) {
        ContinueFrying();
        return;
    }
    engine::Ref<Chicken> self = this;
    // The rise is fast at first and then slows: with OutCubic, half of the time gives 1 - 0.5
    // cubed = 0.875 of maxTemp. The callback looks the chicken up through a reference at each step
    // and does nothing if it is gone.
    fryingTween_ = engine::Tweens::Float(0.0f, maxTemp, maxFryTime,
                                         [self](float t) {
                                             if (auto* c = self.Get()) c->temperature = t;
                                         })
                       .SetEase(engine::Ease::OutCubic)
                       .SetId(kFryingId)
                       .SetLink(engine::Tweens::Link(self));
}

void Chicken::ContinueFrying() {
    engine::Tweens::Play(kFryingId);
}

void Chicken::PauseFrying() {
    engine::Tweens::Pause(kFryingId);
}

void Chicken::FryableRemovedFromStove() {
    PauseFrying();
    OnFryableRemovedFromStove.Invoke();
}

void Chicken::PickedUpByHand() {
    MoveAbleObject::PickedUpByHand();
    // In the hand every piece is drawn at one order, above the kitchen.
    if (CutState == CutState::Cut) {
        for (const auto* list : {&cutMeatBoneSpritesList, &dotsStripesSpriteList})
            for (const auto& ref : *list)
                if (auto* sr = ref.Get()) {
                    sr->sortingOrder = 3;
                    sr->maskInteraction = engine::MaskInteraction::None;
                }
    }
    // Runs on every pick-up, even if the chicken was not frying, so OnFryableRemovedFromStove
    // listeners must expect that.
    FryableRemovedFromStove();
    IsFrying = false;
}

void Chicken::UpdateLocalTransformOnPickedUp() {
    // Cut pieces have a grip pose of their own; without one the base class's pose is used.
    if (CutState == CutState::Cut && cutTransformPositionInHand)
        ApplyGripPose(cutTransformPositionInHand.Get(), transformPositionInHand.Get());
    else
        MoveAbleObject::UpdateLocalTransformOnPickedUp();
}

// Once cut, the pieces are sorted instead of the whole picture. Dots and stripes go one order
// higher so they stay visible on the meat: number 5 puts the meat at 5 and the marks at 6.
void Chicken::SetSpriteRenderSortingOrder(int number, engine::MaskInteraction smi) {
    if (CutState != CutState::Cut) {
        MoveAbleObject::SetSpriteRenderSortingOrder(number, smi);
        return;
    }
    for (const auto& ref : cutMeatBoneSpritesList)
        if (auto* sr = ref.Get()) {
            sr->sortingOrder = number;
            sr->maskInteraction = smi;
        }
    for (const auto& ref : dotsStripesSpriteList)
        if (auto* sr = ref.Get()) {
            sr->sortingOrder = number + 1;
            sr->maskInteraction = smi;
        }
}

}  // namespace Game::Scripts::V2
