#pragma once
// Game events of the kitchen and its objects. Those that belong to the kitchen's own namespace are
// in Game::Scripts::V2, the rest are global. Object fields are weak handles to scene objects (null
// when nothing is meant or the object is gone); a record lives for one Raise.
#include <vector>

#include "telemetry/GameEvent.h"
#include "telemetry/KitchenObjects.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

// The kitchen opens on the first recipe of a level; raised before RecipeSet.
struct LevelStarted : GameEvent {};

struct RecipeSet : GameEvent {
    // Authored content, owned by the level data (or by the kitchen scene when opened directly).
    const ::Game::Scripts::V2::Recipe* Recipe = nullptr;
};

struct TimeIsOut : GameEvent {};

struct DisplayGlobalTimerNumbers : GameEvent {};

struct PickUpMoveableObject : GameEvent {
    engine::Ref<::Game::Scripts::V2::MoveAbleObject> mo;
};

struct EmptyHand : GameEvent {};

struct WashHands : GameEvent {
    bool withSoap = false;
};

struct StartCutting : GameEvent {
    engine::Ref<::Game::Scripts::V2::MoveAbleObject> CutAbleObject;
    engine::Ref<::Game::Scripts::V2::Knife> knife;
};

struct EndCutting : GameEvent {
    engine::Ref<::Game::Scripts::V2::MoveAbleObject> CutAbleObject;
};

struct CompletedCutting : GameEvent {
    engine::Ref<::Game::Scripts::V2::MoveAbleObject> CutAbleObject;
};

struct StartedWashing : GameEvent {};

struct StoppedWashing : GameEvent {};

struct BubblesAppear : GameEvent {};

struct RinseObject : GameEvent {
    engine::Ref<::Game::Scripts::V2::InteractableObject> rinsedObject;
};

struct StartCleaning : GameEvent {
    Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum position =
        Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::NONE;
};

struct StopCleaning : GameEvent {};

struct CompletedCleaning : GameEvent {
    engine::Ref<::Game::Scripts::V2::InteractableObject> cleanedInteractableObject;
};

struct ThermometerEvent : GameEvent {
    bool beingAdded = false;  // true: the needle goes into the food; false: it comes out
};

struct LeaveKitchen : GameEvent {};

// Declared, but nothing publishes them.
struct LevelEnd : GameEvent {};

struct RecipeEnd : GameEvent {
    const ::Game::Scripts::V2::Recipe* Recipe = nullptr;
};

namespace Game::Scripts::V2 {

struct PutDownObjectFromHand : GameEvent {
    engine::Ref<MoveAbleObject> putDownObject;
    engine::Ref<IHasInventory> newPosition;  // the holder it was placed on
};

// The player tapped `on` while holding `with`.
struct InteractEvent : GameEvent {
    engine::Ref<InteractableObject> on;
    engine::Ref<InteractableObject> with;
};

struct AddSoapToHand : GameEvent {};

struct ObjectInHandFallsToFloor : GameEvent {
    engine::Ref<MoveAbleObject> droppedObject;
};

struct WashItemsInSink : GameEvent {
    bool withSoap = false;  // dishwashing liquid was in the sink
    std::vector<engine::Ref<MoveAbleObject>> washedObjects;
    engine::Ref<Sink> sink;
};

struct AddDishwashingLiquidToSink : GameEvent {
    engine::Ref<Sink> sink;
};

struct WaterInSink : GameEvent {
    bool WaterAdded = false;  // true when the sink is filled, false when it is drained
    engine::Ref<Sink> sink;
};

struct TurnOnStove : GameEvent {
    engine::Ref<::Game::Scripts::V2::Stove> Stove;
    bool On = false;  // the new state
};

struct FridgeDoor : GameEvent {
    bool Opened = false;  // the new state of the door
};

struct ActivateThermometer : GameEvent {};

struct TemperatureCheckedAndDoneEvent : GameEvent {};

struct ObjectThrownOut : GameEvent {
    engine::Ref<MoveAbleObject> ThrownOutObject;
};

struct ServeMeal : GameEvent {};

struct ReminderAppear : GameEvent {
    Orv::Trelis::Tov::VelmoraGameDatabase_tov::ReminderOnScreen reminderTrelisType =
        Orv::Trelis::Tov::VelmoraGameDatabase_tov::ReminderOnScreen::NONE;
    int subtype = 0;
};

struct ReminderDisappear : GameEvent {
    Orv::Trelis::Tov::VelmoraGameDatabase_tov::ReminderOnScreen reminderTrelisType =
        Orv::Trelis::Tov::VelmoraGameDatabase_tov::ReminderOnScreen::NONE;
    int subtype = 0;
};

struct DistractionAppear : GameEvent {
    engine::Ref<CounterTop> AppearOn;
    engine::Ref<MoveAbleObject> Distraction;  // the cat
};

struct DistractionDisappear : GameEvent {
    engine::Ref<MoveAbleObject> Distraction;
};

// The camera starts moving to another kitchen station.
struct SwitchFocusPoint : GameEvent {
    engine::Ref<FocusPoint> fp;
};

}  // namespace Game::Scripts::V2
