/*
 * Runs the sink as a set of flags that button clicks, detergent and brush holds move along.
 * AddWater sets waterFilled at once and keeps waterRising_ until the tweens end; detergent may
 * come before, during or after that, and bubbles appear when the water is up and detergent is in.
 * ClickInteract puts tools on slots, HoldInteract adds up scrubbing time, and WashItems moves the
 * tools to the drying rack and drains the water, which resets the flags for the next filling.
 */
#include "kitchen/sink/Sink.h"

#include <algorithm>

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/food/IRinsable.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/IifsaContaminable.h"
#include "kitchen/hand/Inventory.h"
#include "kitchen/sink/Brush.h"
#include "kitchen/sink/Bubble.h"
#include "kitchen/sink/DryingRack.h"
#include "kitchen/sink/FillSinkButton.h"
#include "kitchen/sink/SinkTool.h"
#include "kitchen/sink/VisualTimer.h"
#include "kitchen/sink/WashFoodButton.h"
#include "kitchen/sink/WashHandsButton.h"
#include "kitchen/sink/Water.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void Sink::Fields(engine::FieldVisitor& v) {
    Station::Fields(v);
    v.Field("cuttingBoardPositionTransform", cuttingBoardPositionTransform);
    v.Field("knifePositionTransform", knifePositionTransform);
    v.Field("platePositionTransform", platePositionTransform);
    v.Field("panPositionTransform", panPositionTransform);
    v.Field("bubblesInSink", bubblesInSink);
    v.Field("waterList", waterList);
    v.Field("waterStream", waterStream);
    v.Field("liquidSoap", liquidSoap);
    v.Field("fillSinkWithWaterButton", fillSinkWithWaterButton);
    v.Field("washHandButton", washHandButton);
    v.Field("washFoodButton", washFoodButton);
    v.Field("dryingRack", dryingRack);
    v.Field("tapAndStreamObject", tapAndStreamObject);
    v.Field("timer", timer);
    v.Field("washTime", washTime);
    v.Field("bubbleAnimator", bubbleAnimator);
}

void Sink::SetInventoryStrategy() {
    if (inventory.IsEmpty() && !GetComponent<InventoryStrategy>())
        inventory = gameObject()->AddComponent<Game::Scripts::V2::Inventory>();
    Station::SetInventoryStrategy();
}

void Sink::Awake() {
    Station::Awake();
    engine::Ref<Sink> self = this;
    // A change of contents during a scrub resets the timer, so the washing time starts over. The
    // handlers hold a Ref, so a call after the sink is gone does nothing.
    if (InventoryStrategy* inv = Inventory())
        inv->inventoryChanged.Add([self] {
            if (Sink* s = self.Get()) s->ResetTimer();
        });
    if (auto* b = fillSinkWithWaterButton.Get())
        b->AddOnPointerClick([self] {
            if (Sink* s = self.Get()) s->OnFillButton();
        });
    if (auto* b = washHandButton.Get())
        b->AddOnPointerClick([self] {
            if (Sink* s = self.Get()) s->WashHand();
        });
    if (auto* b = washFoodButton.Get())
        b->AddOnPointerClick([self] {
            if (Sink* s = self.Get()) s->WashFood();
        });
    ShowBar(false);
    ShowTap(false);
    if (auto* stream = waterStream.Get()) stream->SetActive(false);
    if (auto* soap = liquidSoap.Get()) soap->SetActive(false);
}

void Sink::Start() {
    if (auto* b = fillSinkWithWaterButton.Get()) b->SetIcon(b->runningWaterSprite);
}

void Sink::ShowBar(bool show) {
    barShowing_ = show;
    if (auto* t = timer.Get()) t->gameObject()->SetActive(show);
}

void Sink::ShowTap(bool show) {
    if (auto* tap = tapAndStreamObject.Get()) tap->SetActive(show);
}

void Sink::ResetTimer() {
    startWashTime = 0.0f;
    ShowBar(false);
}

void Sink::SetWashing(bool washing) {
    if (auto* a = bubbleAnimator.Get()) {
        if (washing && !a->enabled()) a->SetEnabled(true);
        a->SetBool("washing", washing);
    }
}

// --- water ---

void Sink::OnFillButton() {
    if (!waterFilled) {
        AddWater();
        return;
    }
    // Raised before the drain, so listeners still find waterFilled and the detergent flag as they
    // were. The drain at the end of a wash goes straight to EmptyOutWater and does not raise this
    // event.
    WaterInSink e;
    e.WaterAdded = false;
    e.sink = this;
    QEventManager::instance().Raise(e);
    EmptyOutWater();
}

void Sink::AddWater() {
    if (waterFilled) return;
    WaterInSink e;
    e.WaterAdded = true;
    e.sink = this;
    QEventManager::instance().Raise(e);
    // True from the first moment of rising, so a second press of the button drains and scrubbing
    // is already possible.
    waterFilled = true;
    waterRising_ = true;
    if (auto* b = fillSinkWithWaterButton.Get()) b->SetIcon(b->emptyWaterSprite);
    if (auto* stream = waterStream.Get()) stream->SetActive(true);

    // A drain may still be lowering the water; its tweens would work against the new ones.
    for (auto& tween : waterTweens_) tween.Kill();
    waterTweens_.clear();
    Water* last = nullptr;
    for (const auto& ref : waterList)
        if (Water* w = ref.Get()) {
            waterTweens_.push_back(w->Rise(kWaterSeconds));
            last = w;
        }
    // Without any Water there is no tween to wait for, so the filling ends here; otherwise
    // waterRising_ and the stream would stay on.
    if (!last) {
        OnWaterRisen();
        return;
    }
    engine::Ref<Sink> self = this;
    // All the tweens get the same duration, so the last one stands for the whole filling.
    waterTweens_.back().OnComplete([self] {
        if (Sink* s = self.Get()) s->OnWaterRisen();
    });
}

void Sink::OnWaterRisen() {
    // A drain while the water was still rising has the last word.
    if (!waterFilled || !waterRising_) return;
    waterRising_ = false;
    if (auto* stream = waterStream.Get()) stream->SetActive(false);
    // Detergent added to a dry sink or during the rise has waited for this point to make bubbles.
    if (dishWashingLiquidAdded) {
        ShowBubbles();
        SetWashing(false);
    }
}

void Sink::EmptyOutWater() {
    waterRising_ = false;
    for (auto& tween : waterTweens_) tween.Kill();
    waterTweens_.clear();
    if (auto* b = fillSinkWithWaterButton.Get()) b->SetIcon(b->runningWaterSprite);
    if (auto* stream = waterStream.Get()) stream->SetActive(false);
    for (const auto& ref : bubblesInSink)
        if (Bubble* bubble = ref.Get()) bubble->Vanish();
    bubblesShown_ = false;
    for (const auto& ref : waterList)
        if (Water* w = ref.Get()) waterTweens_.push_back(w->Sink(kWaterSeconds));
    if (auto* soap = liquidSoap.Get()) soap->SetActive(false);
    waterFilled = false;
    // Detergent goes with the water, so the next filling needs a new dose.
    dishWashingLiquidAdded = false;
}

void Sink::AddDishwashingLiquid() {
    if (dishWashingLiquidAdded) return;
    AddDishwashingLiquidToSink e;
    e.sink = this;
    QEventManager::instance().Raise(e);
    dishWashingLiquidAdded = true;
    // In a dry sink the detergent is shown as an object of its own, and OnWaterRisen makes the
    // bubbles later. EmptyOutWater hides that object again.
    if (!waterFilled) {
        if (auto* soap = liquidSoap.Get()) soap->SetActive(true);
        return;
    }
    // Into water still rising: the bubbles come with the last of the water.
    if (!waterRising_) ShowBubbles();
}

void Sink::ShowBubbles() {
    // Keeps BubblesAppear to one per filling; EmptyOutWater clears the flag.
    if (bubblesShown_) return;
    bubblesShown_ = true;
    for (const auto& ref : bubblesInSink)
        if (Bubble* bubble = ref.Get()) bubble->Show();
    QEventManager::instance().Raise(BubblesAppear{});
}

// --- the tap ---

void Sink::WashHand() {
    Hand* hand = Hand::Instance();
    if (!hand) return;
    engine::Ref<Sink> self = this;
    engine::Ref<Hand> handRef = hand;
    // The first callback opens the tap and washes, the second takes the soap off and closes the
    // tap. Both hold Refs, so a sink or hand that has gone in the meantime is skipped.
    hand->MoveAndReturnHandToPositionSequence(
        transform()->position(),
        [self, handRef] {
            if (Sink* s = self.Get()) s->ShowTap(true);
            if (Hand* h = handRef.Get()) h->WashHand();
        },
        [self, handRef] {
            if (Hand* h = handRef.Get()) h->RemoveSoap();
            if (Sink* s = self.Get()) s->ShowTap(false);
        });
}

void Sink::WashFood() {
    Hand* hand = Hand::Instance();
    if (!hand || !hand->ItemInHand) return;
    engine::Ref<Sink> self = this;
    // Fixed at the click, so the callback rinses this item whatever the hand holds by then.
    engine::Ref<MoveAbleObject> held = hand->ItemInHand;
    hand->MoveAndReturnHandToPositionSequence(
        transform()->position(),
        [self, held] {
            if (Sink* s = self.Get()) s->ShowTap(true);
            MoveAbleObject* item = held.Get();
            if (!item) return;
            // Rinse reaches only IRinsable items, but RinseObject is raised for any held item that
            // still exists.
            if (auto* rinsable = dynamic_cast<IRinsable*>(item)) rinsable->Rinse();
            RinseObject e;
            e.rinsedObject = item;
            QEventManager::instance().Raise(e);
        },
        [self] {
            if (Sink* s = self.Get()) s->ShowTap(false);
        });
}

// --- tools ---

bool Sink::PutOnSlot(MoveAbleObject* mo) {
    engine::Transform* slot = nullptr;
    switch (SinkToolOf(mo)) {
        case SinkTool::Pan:
            slot = panPositionTransform.Get();
            break;
        case SinkTool::Plate:
            slot = platePositionTransform.Get();
            break;
        case SinkTool::Knife:
            slot = knifePositionTransform.Get();
            break;
        case SinkTool::CuttingBoard:
            slot = cuttingBoardPositionTransform.Get();
            break;
        case SinkTool::None:
            break;
    }
    if (!slot) return false;
    CopyTransformValuesAndAddToInventory(mo, slot);
    return true;
}

void Sink::ClickInteract(InteractableObject* other) {
    auto* mo = dynamic_cast<MoveAbleObject*>(other);
    const SinkTool kind = SinkToolOf(mo);
    if (kind == SinkTool::None) return;
    // The cast below relies on SinkToolOf naming only CuttingBoard objects as boards.
    if (kind == SinkTool::CuttingBoard) {
        // A tool lying on the board gets its own place in the sink; food stays on the board.
        auto* board = static_cast<CuttingBoard*>(mo);
        std::vector<MoveAbleObject*> onBoard;
        if (InventoryStrategy* inv = board->Inventory()) onBoard = inv->Objects();
        // all_of is true for an empty list, so the empty check is what keeps front() from being
        // called on nothing. A knife lying beside food fails the test, and both stay on the board.
        const bool allTools =
            !onBoard.empty() && std::all_of(onBoard.begin(), onBoard.end(), [](MoveAbleObject* o) {
                const SinkTool k = SinkToolOf(o);
                return k == SinkTool::Pan || k == SinkTool::Plate || k == SinkTool::Knife;
            });
        if (allTools) PutOnSlot(onBoard.front());
    }
    // Without a slot the hand keeps the tool.
    if (!PutOnSlot(mo)) return;
    Hand::Instance()->EmptyHand();
}

// --- scrubbing ---

void Sink::HoldInteract(InteractableObject* other) {
    if (!dynamic_cast<Brush*>(other) || !waterFilled) return;
    // StopHoldingObject sets startWash again, so StartedWashing is raised once per hold and not
    // every frame.
    if (startWash) {
        QEventManager::instance().Raise(StartedWashing{});
        itemsWashed = false;
        startWash = false;
    }
    // A hidden bar means no scrub is under way. Releasing the brush leaves bar and time alone, so
    // holds add up: with a washTime of 3, holds of 2 s and then just over 1 s finish the wash.
    if (!barShowing_) {
        startWashTime = 0.0f;
        ShowBar(true);
    }
    SetWashing(true);
    Hand::Instance()->AnimateHandByBool("Wash", true, transform());
    startWashTime += engine::Time::deltaTime();
    if (auto* t = timer.Get()) t->SetPercentageOfFill(washTime > 0.0f ? startWashTime / washTime : 1.0f);
    if (startWashTime > washTime) {
        WashItems();
        ShowBar(false);
    }
}

void Sink::StopHoldingObject() {
    SetWashing(false);
    if (!startWash) Hand::Instance()->AnimateHandByBool("Wash", false);
    // Marks a hold let go before the wash was done; WashItems sets itemsWashed to keep the event
    // back.
    if (!itemsWashed) QEventManager::instance().Raise(StoppedWashing{});
    startWash = true;
}

void Sink::WashItems() {
    itemsWashed = true;
    InventoryStrategy* inv = Inventory();
    // A copy, because removing an item changes the inventory during the loop, and the event below
    // still needs the full list.
    std::vector<MoveAbleObject*> items = inv ? inv->Objects() : std::vector<MoveAbleObject*>{};
    const bool withSoap = dishWashingLiquidAdded;
    DryingRack* rack = dryingRack.Get();
    for (MoveAbleObject* item : items) {
        // Water alone moves the tools to the rack but leaves their contamination; only detergent
        // clears it here.
        if (withSoap) {
            if (auto* contact = dynamic_cast<IifsaContaminable*>(item)) {
                contact->ContactWithMeat = false;
                contact->ContactWithVegetable = false;
            }
            if (auto* carrier = dynamic_cast<IContaminable*>(item)) carrier->ClearContamination();
        }
        // Whatever the rack cannot take must still leave the sink, or the sink would never be empty.
        if ((!rack || !rack->AddToolToRack(item)) && inv) inv->RemoveFromInventory(item);
    }
    WashItemsInSink e;
    e.withSoap = withSoap;
    e.sink = this;
    for (MoveAbleObject* item : items) e.washedObjects.push_back(item);
    QEventManager::instance().Raise(e);
    // Has to follow the reading of dishWashingLiquidAdded above, since it clears that flag;
    // WashItemsInSink is also raised while the sink still counts as filled.
    EmptyOutWater();
    SetWashing(false);
    Hand::Instance()->AnimateHandByBool("Wash", false);
    if (inv) inv->listOfObjectsInInventory.clear();
}

}  // namespace Game::Scripts::V2
