/*
 * Carries a vegetable from soiled and whole to cut and ready to serve. HoldInteract runs through
 * the hold: it raises the start event and marks contamination when needed, then passes the frame
 * to CutOverTime, which calls Cut at the end. StopHoldingObject closes the hold and allows a new
 * start.
 */
#include "kitchen/food/Vegetable.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/food/CutOverTime.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/hand/PictureField.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void Vegetable::Fields(engine::FieldVisitor& v) {
    MoveAbleObject::Fields(v);
    v.Field("cutOverTime", cutOverTime);
    PictureField(v, "cutSprite", cutSprite);
    v.Field("transformInHandWhenCut", transformInHandWhenCut);
}

void Vegetable::Awake() {
    MoveAbleObject::Awake();
    if (!transformInHandWhenCut) transformInHandWhenCut = transformPositionInHand;
    // The vegetable is its own source of contamination from the start.
    ContaminateBy(this);
    if (!cutOverTime) cutOverTime = CutOverTime::Of(*this);
}

void Vegetable::HoldInteract(InteractableObject* other) {
    Knife* knife = CutOverTime::KnifeForCutting(*this, other);
    if (!knife) return;
    cuttingHold_ = true;
    Hand::Instance()->AnimateHandByBool("Chopping", true, transform());
    // canStartCut lets this block run once per hold, not once per frame. A rinsed vegetable skips
    // it and so goes from Whole straight to Cut.
    if (canStartCut && !IsClean) {
        StartCutting e;
        e.CutAbleObject = this;
        e.knife = knife;
        QEventManager::instance().Raise(e);
        knife->ContactWithVegetable = true;
        canStartCut = false;
        // Tested before the state changes below: a second hold on a half-cut vegetable raises
        // StartCutting again but does not contaminate the counter again.
        if (CutState == CutState::Whole)
            if (CounterTop* counter = CutOverTime::CounterUnderBoard(*this))
                counter->AddContaminationToSelfAndNeighbours(false);
        CutState = CutState::SemiCut;
    }
    if (auto* progress = cutOverTime.Get()) progress->CutStep(*this);
}

void Vegetable::StopHoldingObject() {
    CutOverTime::EndHold(*this, CutState == CutState::Cut, cuttingHold_, canStartCut);
}

void Vegetable::Cut() {
    if (auto* sr = spriteRenderer.Get(); sr && cutSprite) sr->sprite = cutSprite;
    CutState = CutState::Cut;
    // Stops the chopping here because, once the state is Cut, HoldInteract returns early while the
    // button may still be held.
    Hand::Instance()->AnimateHandByBool("Chopping", false);
    IsDone = true;
    CompletedCutting e;
    e.CutAbleObject = this;
    QEventManager::instance().Raise(e);
}

void Vegetable::Rinse() {
    IsClean = true;
    Contaminated = false;
}

void Vegetable::UpdateLocalTransformOnPickedUp() {
    if (CutState == CutState::Cut && transformInHandWhenCut) {
        const engine::Transform* grip = transformInHandWhenCut.Get();
        ApplyGripPose(grip, grip);
    } else {
        MoveAbleObject::UpdateLocalTransformOnPickedUp();
    }
}

}  // namespace Game::Scripts::V2
