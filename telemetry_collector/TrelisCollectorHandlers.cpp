// The collector's subscriptions and its user-action handlers: one row per event, with the state
// rows of the objects the event touched.
#include "engine/async/Time.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/InteractableObject.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "kitchen/level/Recipe.h"
#include "kitchen/sink/Sink.h"
#include "kitchen/stations/Stove.h"
#include "telemetry/QEventManager.h"
#include "telemetry_collector/TrelisCollector.h"
#include "telemetry_collector/TrelisObjectTypes.h"

namespace Game::Scripts::V2 {
namespace {

using Db = Orv::Trelis::Tov::VelmoraGameDatabase_tov;
using Location = Db::LocationEnum;

// The hand of the kitchen now open, if any (never creates one: the hand belongs to its kitchen).
Hand* CurrentHand() {
    // Searched afresh at each call and not cached, so a hand from a kitchen that has since closed
    // can't be read. The result may be null, and the callers then leave hands_contaminated as it
    // was.
    return engine::FindFirstObjectByType<Hand>();
}

// Gives NONE for a null object, so handlers can pass on whatever an event's target resolves to
// without checking it first.
Location PositionOf(const InteractableObject* object) {
    return object ? TrelisObjectTypes::PositionOf(*object) : Location::NONE;
}

// Gives an empty list in three cases: the holder is null (dynamic_cast of null is null), it has no
// IHasInventory side, or its Inventory() is null. The list is returned by value, so a caller walks
// its own copy of the vector while it updates the items.
std::vector<MoveAbleObject*> ContentsOf(InteractableObject* holder) {
    auto* hasInventory = dynamic_cast<IHasInventory*>(holder);
    InventoryStrategy* inventory = hasInventory ? hasInventory->Inventory() : nullptr;
    return inventory ? inventory->Objects() : std::vector<MoveAbleObject*>{};
}

}  // namespace

// Registers one handler per event type on the QEventManager bus and does nothing on a second call.
// Without the guard a repeated call would add the listeners again, and a single event could then
// write its row twice.
void TrelisCollector::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    auto& bus = QEventManager::instance();
    bus.AddListener<LevelStarted>(this, &TrelisCollector::OnLevelStarted);
    bus.AddListener<LevelEnd>(this, &TrelisCollector::OnLevelEnd);
    bus.AddListener<RecipeSet>(this, &TrelisCollector::OnRecipeSet);
    bus.AddListener<TimeIsOut>(this, &TrelisCollector::OnTimeIsOut);
    bus.AddListener<PickUpMoveableObject>(this, &TrelisCollector::OnPickUp);
    bus.AddListener<PutDownObjectFromHand>(this, &TrelisCollector::OnPutDown);
    bus.AddListener<AddSoapToHand>(this, &TrelisCollector::OnAddSoapToHand);
    bus.AddListener<WashHands>(this, &TrelisCollector::OnWashHands);
    bus.AddListener<AddDishwashingLiquidToSink>(this, &TrelisCollector::OnAddDishwashingLiquid);
    bus.AddListener<WashItemsInSink>(this, &TrelisCollector::OnWashItemsInSink);
    bus.AddListener<WaterInSink>(this, &TrelisCollector::OnWaterInSink);
    bus.AddListener<TurnOnStove>(this, &TrelisCollector::OnTurnOnStove);
    bus.AddListener<FridgeDoor>(this, &TrelisCollector::OnFridgeDoor);
    bus.AddListener<ServeMeal>(this, &TrelisCollector::OnServeMeal);
    bus.AddListener<ActivateThermometer>(this, &TrelisCollector::OnActivateThermometer);
    bus.AddListener<ObjectThrownOut>(this, &TrelisCollector::OnObjectThrownOut);
    bus.AddListener<ObjectInHandFallsToFloor>(this, &TrelisCollector::OnObjectFallsToFloor);
    bus.AddListener<DistractionAppear>(this, &TrelisCollector::OnDistractionAppear);
    bus.AddListener<DistractionDisappear>(this, &TrelisCollector::OnDistractionDisappear);
    bus.AddListener<ReminderAppear>(this, &TrelisCollector::OnReminderAppear);
    bus.AddListener<ReminderDisappear>(this, &TrelisCollector::OnReminderDisappear);
    bus.AddListener<SwitchFocusPoint>(this, &TrelisCollector::OnSwitchFocusPoint);
    bus.AddListener<StartCutting>(this, &TrelisCollector::OnStartCutting);
    bus.AddListener<EndCutting>(this, &TrelisCollector::OnEndCutting);
    bus.AddListener<CompletedCutting>(this, &TrelisCollector::OnCompletedCutting);
    bus.AddListener<RinseObject>(this, &TrelisCollector::OnRinseObject);
    bus.AddListener<StartCleaning>(this, &TrelisCollector::OnStartCleaning);
    bus.AddListener<StopCleaning>(this, &TrelisCollector::OnStopCleaning);
    bus.AddListener<CompletedCleaning>(this, &TrelisCollector::OnCompletedCleaning);
    bus.AddListener<StartedWashing>(this, &TrelisCollector::OnStartedWashing);
    bus.AddListener<StoppedWashing>(this, &TrelisCollector::OnStoppedWashing);
    bus.AddListener<ClickFoodInformationVideo>(this, &TrelisCollector::OnClickFoodInformationVideo);
    bus.AddListener<OpenOnboarding>(this, &TrelisCollector::OnOpenOnboarding);
    bus.AddListener<VideoPlayerClosed>(this, &TrelisCollector::OnVideoPlayerClosed);
    bus.AddListener<OpenHelp>(this, &TrelisCollector::OnOpenHelp);
    bus.AddListener<CloseHelp>(this, &TrelisCollector::OnCloseHelp);
    bus.AddListener<ClickLevelsButton>(this, &TrelisCollector::OnClickLevelsButton);
    bus.AddListener<ClickVelmoraButtonLink>(this, &TrelisCollector::OnClickVelmoraButtonLink);
    bus.AddListener<LeaveKitchen>(this, &TrelisCollector::OnLeaveKitchen);
    bus.AddListener<FeedBackStart>(this, &TrelisCollector::OnFeedBackStart);
    bus.AddListener<EndScreenBackgroundClick>(this, &TrelisCollector::OnEndScreenBackgroundClick);
    bus.AddListener<EndScreenContinueScreen>(this, &TrelisCollector::OnEndScreenContinueScreen);
    bus.AddListener<SetInitialAudioSettings>(this, &TrelisCollector::OnSetInitialAudioSettings);
    bus.AddListener<ChangeMusicLevel>(this, &TrelisCollector::OnChangeMusicLevel);
    bus.AddListener<ChangeSfXLevel>(this, &TrelisCollector::OnChangeSfXLevel);
    bus.AddListener<ShowFeedbackHandlingFood>(this, &TrelisCollector::OnShowFeedbackHandlingFood);
    bus.AddListener<ShowFeedbackAfterHandlingFood>(this, &TrelisCollector::OnShowFeedbackAfterHandlingFood);
    bus.AddListener<ShowFeedbackOther>(this, &TrelisCollector::OnShowFeedbackOther);
}

// ---- Level, recipe and clock ----

void TrelisCollector::OnLevelStarted(const LevelStarted&) {
    // Events with nothing to record beyond their type go through PlainAction; the handlers that
    // fill columns or state records of their own spell out NextAction, their fields and Send
    // instead.
    PlainAction(Db::EventTypes::LEVEL_START, false);
}

void TrelisCollector::OnLevelEnd(const LevelEnd&) {
    PlainAction(Db::EventTypes::LEVEL_END, false);
}

void TrelisCollector::OnRecipeSet(const RecipeSet& e) {
    // The clock is looked up and MakeInitialTrelisDict runs before NextAction opens the
    // RECIPE_START row, so both are in place when the row is written. This handler passes
    // userAction to SaveRow itself, where the action rows of the other handlers go out through
    // Send or PlainAction.
    timer = engine::FindFirstObjectByType<GameTimer>();
    MakeInitialTrelisDict();
    NextAction();
    // Without a recipe both the id and the countdown are written as 0.
    userAction.recipe_id = e.Recipe ? e.Recipe->id : 0;
    userAction.event_id = Db::EventTypes::RECIPE_START;
    userAction.user_initiated_action_boolean = false;
    // The recipe's countdown setting, not the clock, which has not started yet.
    userAction.timer_time = e.Recipe ? e.Recipe->timerTime : 0;
    SaveRow(userAction);
}

void TrelisCollector::OnTimeIsOut(const TimeIsOut&) {
    PlainAction(Db::EventTypes::GAME_TIMER_REACHES_ZERO, false);
}

// ---- The hand ----

void TrelisCollector::OnPickUp(const PickUpMoveableObject& e) {
    // The event's reference is resolved once here, so the type, the state record and the location
    // below all describe the same object.
    MoveAbleObject* object = e.mo.Get();
    NextAction();
    userAction.event_id = Db::EventTypes::PICK_UP_OBJECT;
    userAction.user_initiated_action_boolean = true;
    userAction.object_in_hand = TypeToTrelisEnum(object);
    // Reads the hand's flag as it stands when the event arrives. With no hand in the scene the
    // column isn't touched, instead of being set to false.
    if (Hand* hand = CurrentHand()) userAction.hands_contaminated = hand->Contaminated;
    UpdateInteractableObject(object, uid);
    userAction.current_location_id = PositionOf(object);
    Send();
    // Cleared only after Send: the pick-up row needs the location, and a later row that sets none
    // of its own shouldn't inherit it.
    userAction.current_location_id = Location::NONE;
}

void TrelisCollector::OnPutDown(const PutDownObjectFromHand& e) {
    // Touches up to two state records, the object put down and the thing it now lies on, and ties
    // both to this action through uid.
    MoveAbleObject* object = e.putDownObject.Get();
    NextAction();
    userAction.event_id = Db::EventTypes::PUT_DOWN_OBJECT;
    userAction.user_initiated_action_boolean = true;
    UpdateInteractableObject(object, uid);
    // newPosition need not be an InteractableObject; the cast gives null for other things, and for
    // null itself, and the holder's update is then skipped.
    if (auto* holder = dynamic_cast<InteractableObject*>(e.newPosition.Get()))
        UpdateInteractableObject(holder, uid);
    // The location is the object's own position, not the holder's.
    userAction.current_location_id = PositionOf(object);
    Send();
    // The hand is recorded as empty only after Send. Moved above it, the put-down row would lose
    // the type of the object being put down.
    userAction.object_in_hand = Db::InGameObjectTypes::NONE;
}

void TrelisCollector::OnAddSoapToHand(const AddSoapToHand&) {
    NextAction();
    userAction.event_id = Db::EventTypes::APPLY_SOAP;
    userAction.user_initiated_action_boolean = true;
    // Within these handlers only a wash with soap takes this back; water alone leaves the soap on.
    userAction.soap_on_hand = true;
    Send();
}

void TrelisCollector::OnWashHands(const WashHands& e) {
    NextAction();
    userAction.event_id =
        e.withSoap ? Db::EventTypes::WASH_HAND_WITH_SOAP : Db::EventTypes::WASH_HAND_WITHOUT_SOAP;
    userAction.user_initiated_action_boolean = true;
    // A wash without soap leaves both columns alone. With soap, soap_on_hand goes to false, while
    // the contamination is read from the hand itself instead of being assumed gone.
    if (e.withSoap) {
        userAction.soap_on_hand = false;
        if (Hand* hand = CurrentHand()) userAction.hands_contaminated = hand->Contaminated;
    }
    Send();
}

// ---- The sink ----

void TrelisCollector::UpdateSinkContents(Sink* sink, Db::StateVisualObjectState visual, bool onlyWhenFilled) {
    // Passes one visual state to the items in the sink. Only an item whose record is an
    // ObjectState has a state_visual to set; food is skipped there but still goes through
    // UpdateInteractableObject. With onlyWhenFilled the new look applies only while the sink holds
    // water: detergent poured over a plate in a dry sink leaves the plate's state_visual as it
    // was.
    if (!sink) return;
    for (MoveAbleObject* item : ContentsOf(sink)) {
        // The look is written into the stored record first, because UpdateInteractableObject
        // follows with the same item; set afterwards, the change would wait for the item's next
        // update.
        auto record = trelisObjects.find(IdentityOf(*item));
        if (record != trelisObjects.end())
            if (auto* tool = std::get_if<Db::ObjectState>(&record->second);
                tool && (!onlyWhenFilled || sink->waterFilled))
                tool->state_visual = visual;
        UpdateInteractableObject(item, uid);
    }
}

// Finds the place record the collector already keeps for a sink or stove and doesn't create one.
// The result is null for a null object, for an object without a record and for a record of another
// kind, so the callers here test it before writing.
Db::LocationState* TrelisCollector::PlaceRecordOf(InteractableObject* object) {
    if (!object) return nullptr;
    auto record = trelisObjects.find(IdentityOf(*object));
    return record == trelisObjects.end() ? nullptr : std::get_if<Db::LocationState>(&record->second);
}

void TrelisCollector::OnAddDishwashingLiquid(const AddDishwashingLiquidToSink& e) {
    Sink* sink = e.sink.Get();
    NextAction();
    userAction.event_id = Db::EventTypes::APPLY_DETERGENT_TO_OBJECT_IN_SINK;
    userAction.user_initiated_action_boolean = true;
    // A non-null record also proves that sink isn't null, which is why waterFilled can be read
    // inside this block without another check.
    if (auto* place = PlaceRecordOf(sink)) {
        // The sink announces the detergent before it sets its own flag: the event itself says
        // that detergent is in.
        place->state_soap = Db::StateSoap::SOAPY;
        place->state_water = sink->waterFilled ? Db::StateWater::FULL : Db::StateWater::EMPTY;
    }
    // Comes after the changes to the place record, so the update works with the soap and water
    // state just set.
    UpdateInteractableObject(sink, uid);
    // Passes true: without water in the sink the detergent doesn't change how the items are
    // recorded.
    UpdateSinkContents(sink, Db::StateVisualObjectState::COVERED_WITH_WATER_AND_DETERGENT, true);
    Send();
}

void TrelisCollector::OnWashItemsInSink(const WashItemsInSink& e) {
    NextAction();
    userAction.event_id = e.withSoap ? Db::EventTypes::WASH_OBJECT_IN_SINK_WITH_DETERGENT
                                     : Db::EventTypes::WASH_OBJECT_IN_SINK_WITHOUT_DETERGENT;
    userAction.user_initiated_action_boolean = true;
    // Washing empties the sink; its record goes out with its next change.
    if (auto* place = PlaceRecordOf(e.sink.Get())) {
        place->state_water = Db::StateWater::EMPTY;
        place->state_soap = Db::StateSoap::NOT_SOAPY;
    }
    // Goes by the event's own list of washed objects and not by the sink's present contents.
    // Entries that no longer resolve are skipped; the tools among the rest become DRY, whether or
    // not soap was used.
    for (const auto& washed : e.washedObjects) {
        MoveAbleObject* item = washed.Get();
        if (!item) continue;
        auto record = trelisObjects.find(IdentityOf(*item));
        if (record != trelisObjects.end())
            if (auto* tool = std::get_if<Db::ObjectState>(&record->second))
                tool->state_visual = Db::StateVisualObjectState::DRY;
        UpdateInteractableObject(item, uid);
    }
    Send();
}

void TrelisCollector::OnWaterInSink(const WaterInSink& e) {
    Sink* sink = e.sink.Get();
    NextAction();
    userAction.event_id =
        e.WaterAdded ? Db::EventTypes::TURN_ON_WATER : Db::EventTypes::DRAIN_WATER_FROM_SINK;
    userAction.user_initiated_action_boolean = true;
    // The water state comes from the event's WaterAdded and not from the sink's waterFilled flag,
    // so the record is right whichever of the two the sink changes first.
    if (auto* place = PlaceRecordOf(sink))
        place->state_water = e.WaterAdded ? Db::StateWater::FULL : Db::StateWater::EMPTY;
    UpdateInteractableObject(sink, uid);
    // Reads the sink's own flag, with a null sink counting as no detergent.
    const bool detergent = sink && sink->dishWashingLiquidAdded;
    // Draining wins over detergent: with WaterAdded false the items become DRY even if
    // dishWashingLiquidAdded is still true. Water added to a sink with detergent gives
    // COVERED_WITH_WATER_AND_DETERGENT, and without it COVERED_WITH_WATER.
    const auto visual = !e.WaterAdded ? Db::StateVisualObjectState::DRY
                        : detergent   ? Db::StateVisualObjectState::COVERED_WITH_WATER_AND_DETERGENT
                                      : Db::StateVisualObjectState::COVERED_WITH_WATER;
    // Passes false so that DRY also reaches the items once the water is gone; with true, tools in
    // a drained sink would stay recorded as wet.
    UpdateSinkContents(sink, visual, false);
    Send();
}

// ---- Stove, fridge, serving ----

void TrelisCollector::OnTurnOnStove(const TurnOnStove& e) {
    Stove* stove = e.Stove.Get();
    NextAction();
    userAction.event_id = e.On ? Db::EventTypes::TURN_ON_STOVE : Db::EventTypes::TURN_OFF_STOVE;
    userAction.user_initiated_action_boolean = true;
    // The switch position is taken from the event and stored before the update below, so the
    // stove's record agrees with the action row: TURN_ON_STOVE goes with ON and TURN_OFF_STOVE
    // with OFF.
    if (auto* place = PlaceRecordOf(stove))
        place->state_stove = e.On ? Db::StateStove::ON : Db::StateStove::OFF;
    UpdateInteractableObject(stove, uid);
    Send();
}

void TrelisCollector::OnFridgeDoor(const FridgeDoor& e) {
    NextAction();
    userAction.event_id = e.Opened ? Db::EventTypes::OPEN_FRIDGE : Db::EventTypes::CLOSE_FRIDGE;
    userAction.user_initiated_action_boolean = true;
    // The fridge has no state record of its own, so the state of its door travels on the action
    // row.
    userAction.fridge_open = e.Opened;
    Send();
}

void TrelisCollector::OnServeMeal(const ServeMeal&) {
    PlainAction(Db::EventTypes::SERVE_MEAL, true);
}

void TrelisCollector::OnActivateThermometer(const ActivateThermometer&) {
    PlainAction(Db::EventTypes::ACTIVATE_THERMOMETER, true);
}

// ---- Distractions ----

void TrelisCollector::OnObjectThrownOut(const ObjectThrownOut& e) {
    // One event gives two action rows: the throw into the bin, then the DISTRACTION_END row of
    // EndDistraction, which calls NextAction again. The first row has the fixed location
    // TRASH_BIN, the second the object's own position.
    NextAction();
    userAction.event_id = Db::EventTypes::THROW_OBJECT_IN_HAND_INTO_WASTE_BIN;
    userAction.user_initiated_action_boolean = true;
    userAction.current_location_id = Location::TRASH_BIN;
    Send();
    EndDistraction(e.ThrownOutObject.Get());
}

void TrelisCollector::OnObjectFallsToFloor(const ObjectInHandFallsToFloor& e) {
    MoveAbleObject* object = e.droppedObject.Get();
    NextAction();
    userAction.event_id = Db::EventTypes::OBJECT_IN_HAND_DROPS_ON_FLOOR;
    userAction.user_initiated_action_boolean = true;
    // distraction_present is a running count and not a flag. A fall and a DistractionAppear each
    // add one and EndDistraction takes one off, so two appearing and one ending go 0, 1, 2, 1. It
    // changes before Send, so the row already shows the new count.
    userAction.distraction_present += 1;
    userAction.object_in_hand = Db::InGameObjectTypes::NONE;
    if (object) {
        // The record is held by reference, so the edits below land in the very record that
        // SaveRecord then gets. std::get throws if the record holds another kind, so
        // GetOrCreateDistractionState has to hand back a DistrationState, also for an object that
        // was tracked as food until now.
        TrelisRecord& record = GetOrCreateDistractionState(*object, uid);
        auto& distraction = std::get<Db::DistrationState>(record);
        distraction.counter += 1;
        distraction.active_time = 0;
        distraction.user_action_id = uid;
        // Overwrites any earlier time for the same object, so a thing that falls twice is timed
        // from its latest fall. EndDistraction reads this entry to work out active_time.
        distractionAppearTime[IdentityOf(*object)] = engine::Time::unscaledTime();
        distraction.location_id = PositionOf(object);
        SaveRecord(record);
    }
    Send();
}

void TrelisCollector::OnDistractionAppear(const DistractionAppear& e) {
    MoveAbleObject* distraction = e.Distraction.Get();
    NextAction();
    userAction.event_id = Db::EventTypes::DISTRACTION_START;
    userAction.user_initiated_action_boolean = false;
    userAction.distraction_present += 1;
    userAction.current_location_id = PositionOf(distraction);
    // Here the action row goes out before the state records, while a fall saves its record first.
    // Row and record carry the same uid, which links them whatever the order.
    Send();
    UpdateInteractableObject(e.AppearOn.Get(), uid);
    // An unresolved distraction still gets its action row above, but no state record and no start
    // time.
    if (distraction) {
        TrelisRecord& record = GetOrCreateDistractionState(*distraction, uid);
        auto& state = std::get<Db::DistrationState>(record);
        state.active_time = 0;
        state.counter += 1;
        state.user_action_id = uid;
        distractionAppearTime[IdentityOf(*distraction)] = engine::Time::unscaledTime();
        state.location_id = PositionOf(distraction);
        SaveRecord(record);
    }
}

void TrelisCollector::OnDistractionDisappear(const DistractionDisappear& e) {
    EndDistraction(e.Distraction.Get());
}

// Closes a distraction for both OnDistractionDisappear and OnObjectThrownOut. The action row is
// sent even for a null object; the state record is then skipped and the location is NONE.
void TrelisCollector::EndDistraction(InteractableObject* distraction) {
    NextAction();
    userAction.event_id = Db::EventTypes::DISTRACTION_END;
    userAction.user_initiated_action_boolean = true;
    userAction.distraction_present -= 1;
    userAction.current_location_id = PositionOf(distraction);
    if (distraction) {
        TrelisRecord& record = GetOrCreateDistractionState(*distraction, uid);
        auto& state = std::get<Db::DistrationState>(record);
        state.location_id = PositionOf(distraction);
        state.user_action_id = uid;
        auto appeared = distractionAppearTime.find(IdentityOf(*distraction));
        // The active time runs from the moment stored when the object appeared or fell. An object
        // with no stored moment, such as one thrown out without either event before it, gets 0.
        state.active_time = appeared == distractionAppearTime.end() ? 0 : MillisecondsSince(appeared->second);
        if (auto* contaminable = dynamic_cast<IContaminable*>(distraction))
            state.contaminiated_since = MillisecondsSince(contaminable->ContaminatedTimeStamp);
        SaveRecord(record);
    }
    Send();
    // Comes after Send, so a throw-out has sent both its rows before object_in_hand becomes NONE.
    userAction.object_in_hand = Db::InGameObjectTypes::NONE;
}

// ---- Reminders ----

void TrelisCollector::OnReminderAppear(const ReminderAppear& e) {
    NextAction();
    userAction.event_id = Db::EventTypes::REMINDER_START;
    userAction.user_initiated_action_boolean = false;
    userAction.reminder_on_screen = e.reminderTrelisType;
    userAction.current_location_id = Location::NONE;
    // The last argument tells the two reminder handlers apart: true for appearing, false for
    // disappearing.
    SaveReminderEvent(e.reminderTrelisType, e.subtype, true);
    Send();
}

void TrelisCollector::OnReminderDisappear(const ReminderDisappear& e) {
    NextAction();
    userAction.event_id = Db::EventTypes::REMINDER_END;
    userAction.user_initiated_action_boolean = false;
    userAction.current_location_id = Location::NONE;
    Send();
    SaveReminderEvent(e.reminderTrelisType, e.subtype, false);
    // Reset only after Send and SaveReminderEvent, so that the end row isn't sent with its
    // reminder already blanked out.
    userAction.reminder_on_screen = Db::ReminderOnScreen::NONE;
}

// ---- Cutting, rinsing, cleaning, washing ----

void TrelisCollector::OnSwitchFocusPoint(const SwitchFocusPoint&) {
    NextAction();
    userAction.event_id = Db::EventTypes::SWITCH_SCREEN;
    userAction.user_initiated_action_boolean = true;
    userAction.current_location_id = Location::NONE;
    Send();
}

void TrelisCollector::OnStartCutting(const StartCutting&) {
    PlainAction(Db::EventTypes::START_CUTTING, true);
}

void TrelisCollector::OnEndCutting(const EndCutting&) {
    PlainAction(Db::EventTypes::STOP_CUTTING, true);
}

void TrelisCollector::OnCompletedCutting(const CompletedCutting& e) {
    NextAction();
    userAction.event_id = Db::EventTypes::COMPLETED_CUTTING;
    userAction.user_initiated_action_boolean = true;
    // Ties the state of the cut object to the uid of the completion row; starting and stopping a
    // cut go through PlainAction alone and touch no object here.
    UpdateInteractableObject(e.CutAbleObject.Get(), uid);
    Send();
}

void TrelisCollector::OnRinseObject(const RinseObject& e) {
    NextAction();
    userAction.event_id = Db::EventTypes::RINSE_OBJECT;
    userAction.user_initiated_action_boolean = true;
    UpdateInteractableObject(e.rinsedObject.Get(), uid);
    // Fixed at SINK; the object's own position isn't consulted.
    userAction.current_location_id = Location::SINK;
    Send();
}

void TrelisCollector::OnStartCleaning(const StartCleaning& e) {
    NextAction();
    userAction.event_id = Db::EventTypes::START_CLEANING_SURFACE;
    userAction.user_initiated_action_boolean = true;
    // The event names the place itself, so no object has to be looked up for it.
    userAction.current_location_id = e.position;
    Send();
}

void TrelisCollector::OnStopCleaning(const StopCleaning&) {
    PlainAction(Db::EventTypes::STOP_CLEANING_SURFACE, true);
}

void TrelisCollector::OnCompletedCleaning(const CompletedCleaning& e) {
    PlainAction(Db::EventTypes::COMPLETED_CLEANING_SURFACE, true);
    // Follows PlainAction, so that uid belongs to the COMPLETED_CLEANING_SURFACE action and not to
    // the one before it.
    UpdateInteractableObject(e.cleanedInteractableObject.Get(), uid);
}

void TrelisCollector::OnStartedWashing(const StartedWashing&) {
    PlainAction(Db::EventTypes::START_WASHING, true);
}

void TrelisCollector::OnStoppedWashing(const StoppedWashing&) {
    PlainAction(Db::EventTypes::STOP_WASHING, true);
}

// ---- Menus, media and the end screen ----

void TrelisCollector::OnClickFoodInformationVideo(const ClickFoodInformationVideo&) {
    PlainAction(Db::EventTypes::ACCESS_FOOD_SAFETY_INFORMATION_START, true);
}

void TrelisCollector::OnOpenOnboarding(const OpenOnboarding&) {
    PlainAction(Db::EventTypes::OPEN_ONBOARDING, true);
}

void TrelisCollector::OnVideoPlayerClosed(const VideoPlayerClosed& e) {
    // One close event serves both kinds of film, so onboardingPlaying has to say which was
    // running. The row then closes the pair that OnOpenOnboarding or OnClickFoodInformationVideo
    // opened.
    PlainAction(e.onboardingPlaying ? Db::EventTypes::CLOSE_ONBOARDING
                                    : Db::EventTypes::ACCESS_FOOD_SAFETY_INFORMATION_END,
                true);
}

void TrelisCollector::OnOpenHelp(const OpenHelp&) {
    PlainAction(Db::EventTypes::ACCESS_HELP_ABOUT_GAME_START, true);
}

void TrelisCollector::OnCloseHelp(const CloseHelp&) {
    PlainAction(Db::EventTypes::ACCESS_HELP_ABOUT_GAME_END, true);
}

void TrelisCollector::OnClickLevelsButton(const ClickLevelsButton&) {
    PlainAction(Db::EventTypes::CLICK_LEVELS, true);
}

void TrelisCollector::OnClickVelmoraButtonLink(const ClickVelmoraButtonLink&) {
    PlainAction(Db::EventTypes::CLICK_LINK_TO_VELMORA, true);
}

void TrelisCollector::OnLeaveKitchen(const LeaveKitchen&) {
    PlainAction(Db::EventTypes::LEAVE_KITCHEN, true);
}

void TrelisCollector::OnFeedBackStart(const FeedBackStart&) {
    // The feedback pages are logged as a sequence: FEEDBACK_START here, FEEDBACK_CLICK_NEXT_PAGE
    // for a click on the background, and FEEDBACK_END from the continue event.
    PlainAction(Db::EventTypes::FEEDBACK_START, true);
}

void TrelisCollector::OnEndScreenBackgroundClick(const EndScreenBackgroundClick&) {
    PlainAction(Db::EventTypes::FEEDBACK_CLICK_NEXT_PAGE, true);
}

void TrelisCollector::OnEndScreenContinueScreen(const EndScreenContinueScreen&) {
    PlainAction(Db::EventTypes::FEEDBACK_END, true);
}

}  // namespace Game::Scripts::V2
