/*
 * Runs the timed cut of a food and the checks around it. Vegetable asks KnifeForCutting first and
 * calls CutStep only when it gets a knife back; CutStep drives the bar and calls the food's Cut
 * once the time is up. EndHold works on the caller's own flags, so the hold state lives in the
 * food and the elapsed time here.
 */
#include "kitchen/food/CutOverTime.h"

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "kitchen/food/ICutable.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/sink/VisualTimer.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void CutOverTime::Fields(engine::FieldVisitor& v) {
    v.Field("timer", timer);
    v.Field("cuttingTime", cuttingTime);
}

void CutOverTime::Awake() {
    ShowBar(false);
}

void CutOverTime::ShowBar(bool show) {
    barShowing_ = show;
    if (auto* t = timer.Get()) t->gameObject()->SetActive(show);
}

void CutOverTime::CutStep(ICutable& cutable) {
    const bool cut = cutable.CutState == CutState::Cut;
    // A hidden bar on an uncut food means a fresh cut; a bar left up by an earlier hold keeps its
    // total.
    if (!barShowing_ && !cut) {
        startCutTime = 0.0f;
        ShowBar(true);
    }
    startCutTime += engine::Time::deltaTime();
    // A cutting time of zero or less shows a full bar instead of dividing by zero.
    if (auto* t = timer.Get()) t->SetPercentageOfFill(cuttingTime > 0.0f ? startCutTime / cuttingTime : 1.0f);
    // The comparison is strict: with a time of 10 and frames of 0.5 s, frame 20 reaches exactly 10
    // and the cut comes on frame 21.
    if (!cut && startCutTime > cuttingTime) {
        cutable.Cut();
        ShowBar(false);
    }
}

Knife* CutOverTime::KnifeForCutting(MoveAbleObject& food, InteractableObject* held) {
    auto* knife = dynamic_cast<Knife*>(held);
    if (!knife) return nullptr;
    if (!food.inventoryParent.As<CuttingBoard>()) return nullptr;
    auto* cutable = dynamic_cast<ICutable*>(&food);
    if (!cutable || cutable->CutState == CutState::Cut) return nullptr;
    return knife;
}

void CutOverTime::EndHold(MoveAbleObject& food, bool cutFinished, bool& cuttingHold, bool& canStartCut) {
    // Clearing the flag keeps a second call from raising EndCutting again.
    if (cuttingHold) {
        cuttingHold = false;
        if (!cutFinished) {
            EndCutting e;
            e.CutAbleObject = &food;
            QEventManager::instance().Raise(e);
        }
        Hand::Instance()->AnimateHandByBool("Chopping", false);
    }
    canStartCut = true;
}

CounterTop* CutOverTime::CounterUnderBoard(const MoveAbleObject& food) {
    CuttingBoard* board = food.inventoryParent.As<CuttingBoard>().Get();
    return board ? board->inventoryParent.As<CounterTop>().Get() : nullptr;
}

CutOverTime* CutOverTime::Of(MoveAbleObject& food) {
    if (auto* c = food.gameObject()->GetComponentInChildren<CutOverTime>(true)) return c;
    return food.gameObject()->AddComponent<CutOverTime>();
}

}  // namespace Game::Scripts::V2
