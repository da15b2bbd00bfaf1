/*
 * Runs one temperature check at a time as a routine, with Update watching the food meanwhile. A
 * tap sets needleActive and starts CheckTemperature, which finds the food through the stove's and
 * then the pan's inventory, inserts the needle and waits. needleActive turns away further taps
 * from the start; checkTemperature is true only while the needle is in, and both Update's watching
 * and WithdrawNeedle depend on it. However the check ends, WithdrawNeedle undoes what InsertNeedle
 * did, so a change to one needs its counterpart in the other.
 */
#include "kitchen/stations/Thermometer.h"

#include <cmath>

#include "engine/async/Awaitables.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "kitchen/stations/Stove.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {
namespace {

// Where the needle rests under the thermometer.
const engine::Vector3 kNeedleRest{-3.0f, 0.0f, 0.0f};

void SetActive(const engine::Ref<engine::SceneObject>& ref, bool active) {
    if (auto* o = ref.Get()) o->SetActive(active);
}

}  // namespace

void Thermometer::Fields(engine::FieldVisitor& v) {
    InteractableObject::Fields(v);
    v.Field("meatNeedle", meatNeedle);
    v.Field("idleNeedleWire", idleNeedleWire);
    v.Field("wireLineRenderer", wireLineRenderer);
    v.Field("needleTopAttatchment", needleTopAttatchment);
    v.Field("thermometerWireAttatchmentPosition", thermometerWireAttatchmentPosition);
    v.Field("secondsSpentInFryingObject", secondsSpentInFryingObject);
    v.Field("temperature", temperature);
    v.Field("needleInFryableOffSet", needleInFryableOffSet);
    v.Field("stove", stove);
}

void Thermometer::OnPointerClick(engine::PointerEventData&) {
    if (needleActive) return;
    // Set before the routine starts, because a check that finds no food sets it back to false; set
    // afterwards, it could stay true and block every later tap.
    needleActive = true;
    temperatureCheck = StartRoutine([this] { return CheckTemperature(); });
    QEventManager::instance().Raise(ActivateThermometer{});
}

engine::Task<void> Thermometer::CheckTemperature() {
    MoveAbleObject* onStove = nullptr;
    if (Stove* s = stove.Get())
        if (InventoryStrategy* inv = s->Inventory())
            if (auto objects = inv->Objects(); !objects.empty()) onStove = objects.front();
    if (!onStove) {
        engine::Log::Info("Nothing on the stove");
        needleActive = false;
        co_return;
    }
    IFryable* food = nullptr;
    // The pan is taken as an item with an inventory, and only the first thing in it is looked at.
    if (auto* pan = dynamic_cast<IHasInventory*>(onStove))
        if (InventoryStrategy* inv = pan->Inventory())
            if (auto objects = inv->Objects(); !objects.empty())
                food = dynamic_cast<IFryable*>(objects.front());
    if (!food) {
        engine::Log::Info("Nothing fryable on the pan");
        needleActive = false;
        co_return;
    }
    fryableObject = food;
    if (auto* foodObject = dynamic_cast<engine::Component*>(food)) fryingTransform = foodObject->transform();
    InsertNeedle();
    checkTemperature = true;
    // The listener holds a Ref and asks it again when called, so that a thermometer gone by then
    // is simply skipped.
    engine::Ref<Thermometer> self = this;
    removalListener_ = food->OnFryableRemovedFromStove.Add([self] {
        if (auto* t = self.Get()) t->WithdrawNeedle();
    });
    co_await engine::Delay(secondsSpentInFryingObject);
    WithdrawNeedle();
}

void Thermometer::Update() {
    InteractableObject::Update();
    if (!checkTemperature) return;
    IFryable* food = fryableObject.Get();
    // Food that no longer exists cannot raise its removal event, so its disappearance is noticed
    // here.
    if (!food) {
        WithdrawNeedle();
        return;
    }
    // Asked before IsFrying, so food that is fried but has just stopped frying is still reported
    // before the needle comes out.
    if (food->IsFried && !temperatureCheckedEventInvoked) {
        temperatureCheckedEventInvoked = true;
        QEventManager::instance().Raise(TemperatureCheckedAndDoneEvent{});
    }
    if (food->IsFrying) {
        // Rounded to a whole number: 71.6 is shown as "72".
        Display(std::to_string(static_cast<long>(std::lround(food->temperature))));
        UpdateWire();
    } else {
        WithdrawNeedle();
    }
}

void Thermometer::InsertNeedle() {
    if (auto* needle = meatNeedle.Get()) {
        needle->SetActive(true);
        if (auto* into = fryingTransform.Get()) needle->transform()->SetParent(into, true);
        needle->transform()->SetLocalPosition(needleInFryableOffSet);
        needle->transform()->SetLocalRotation(kNeedleRotation);
    }
    SetActive(idleNeedleWire, false);
    if (auto* wire = wireLineRenderer.Get()) wire->SetEnabled(true);
    UpdateWire();
    ThermometerEvent e;
    e.beingAdded = true;
    QEventManager::instance().Raise(e);
}

void Thermometer::WithdrawNeedle() {
    // Every way out (the end of the wait, the food leaving the heat, the frying stopping) comes
    // here; only the first of them withdraws.
    if (!checkTemperature) return;
    needleActive = false;
    if (IFryable* food = fryableObject.Get(); food && removalListener_)
        food->OnFryableRemovedFromStove.Remove(removalListener_);
    removalListener_ = 0;
    // Cleared before the event is raised, so a listener that leads back here stops at the guard
    // above.
    checkTemperature = false;
    ThermometerEvent e;
    e.beingAdded = false;
    QEventManager::instance().Raise(e);
    if (auto* needle = meatNeedle.Get()) {
        needle->transform()->SetParent(transform(), true);
        needle->transform()->SetLocalPosition(kNeedleRest);
        needle->transform()->SetLocalRotation(0.0f);
    }
    SetActive(idleNeedleWire, true);
    if (auto* wire = wireLineRenderer.Get()) wire->SetEnabled(false);
    // Ends a wait still running after an early withdrawal; left alone, it would run out during a
    // later check and pull that needle too soon.
    StopRoutine(temperatureCheck);
    Display(kIdleDisplay);
    UpdateWire();
}

void Thermometer::UpdateWire() {
    auto* wire = wireLineRenderer.Get();
    if (!wire) return;
    if (wire->positionCount() < 2) wire->SetPositionCount(2);
    const engine::Transform* from = thermometerWireAttatchmentPosition.Get();
    const engine::Transform* to = needleTopAttatchment.Get();
    if (!to)
        if (auto* needle = meatNeedle.Get()) to = needle->transform();
    // Without its own attachment point the wire starts at the thermometer; without a needle end it
    // has zero length, both points being a.
    const engine::Vector3 a = (from ? from : transform())->position();
    const engine::Vector3 b = to ? to->position() : a;
    if (wire->useWorldSpace) {
        wire->SetPosition(0, a);
        wire->SetPosition(wire->positionCount() - 1, b);
    } else {
        wire->SetPosition(0, wire->transform()->InverseTransformPoint(a));
        wire->SetPosition(wire->positionCount() - 1, wire->transform()->InverseTransformPoint(b));
    }
}

void Thermometer::Display(std::string text) {
    if (auto* t = temperature.Get()) t->SetText(std::move(text));
}

}  // namespace Game::Scripts::V2
