/*
 * Keeps the running state behind the research rows and writes it out. An event raises uid, fills
 * columns of the one shared userAction and sends it. Kitchen objects have their own records in
 * trelisObjects, looked up by identity, refreshed from the live object and saved with the uid of
 * the action that touched them. Reminder, feedback and check rows are built fresh and tied to an
 * action through uid, so raising uid has to come before saving what refers to it. All rows leave
 * through SaveRow, which does not wait for the save.
 */
#include "telemetry_collector/TrelisCollector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/TaskExtensions.h"
#include "engine/async/Time.h"
#include "engine/json/EnumNames.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/ICutable.h"
#include "kitchen/food/IFryable.h"
#include "kitchen/food/IRinsable.h"
#include "kitchen/food/IServeable.h"
#include "kitchen/hand/IDirtAble.h"
#include "kitchen/hand/InteractableObject.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PullUrlParameters.h"
#include "kitchen/level/Recipe.h"
#include "research_client/DataManager.h"
#include "telemetry/Feedback.h"
#include "telemetry/IFSAEvent.h"
#include "telemetry/IfsaCheck.h"
#include "telemetry/QEventManager.h"
#include "telemetry/ReminderEvent.h"
#include "telemetry_collector/TrelisObjectTypes.h"

namespace Game::Scripts::V2 {
namespace {

using Db = Orv::Trelis::Tov::VelmoraGameDatabase_tov;

// The switch names each cut state without a default; the return after it gives WHOLE for a value
// outside the list, where running off the end would be undefined.
Db::FoodStateEnum FoodStateOf(CutState state) {
    switch (state) {
        case CutState::Whole:
            return Db::FoodStateEnum::WHOLE;
        case CutState::SemiCut:
            return Db::FoodStateEnum::SEMI_CUT;
        case CutState::Cut:
            return Db::FoodStateEnum::CUT;
    }
    return Db::FoodStateEnum::WHOLE;
}

// Gives null when the reference is empty or the contaminating object is not a component, so
// callers must pass the result only to code that accepts null.
const engine::Component* SourceOf(const IContaminable& contaminable) {
    return dynamic_cast<const engine::Component*>(contaminable.ContaminatedBy.Get());
}

// The tracker's field of each reported check, in the order of kIfsaChecks (its codes and the
// action each row belongs to).
const std::array<IFSAManager::IfsaPtr IFSAManager::*, 13> kIfsaCheckFields = {
    &IFSAManager::washHandsBeforeStartingToCook,
    &IFSAManager::rinseVegetable,
    &IFSAManager::washHandsAfterRawMeatHandled,
    &IFSAManager::washHandsAfterUnwashedVegetable,
    &IFSAManager::washKnifeWithDetergentAfterMeatHandled,
    &IFSAManager::washKnifeWithDetergentAfterVegetableHandled,
    &IFSAManager::washCuttingBoardWithDetergentAfterMeatHandled,
    &IFSAManager::washCuttingBoardWithDetergentAfterVegetableHandled,
    &IFSAManager::cleanWorktopAfterMeatHandled,
    &IFSAManager::cleanWorktopAfterVegetableHandled,
    &IFSAManager::checkDonenessWithThermometer,
    &IFSAManager::doNotRinseRawPoultryOrMeat,
    &IFSAManager::throwOutDroppedBread,
};

}  // namespace

Db::InGameObjectTypes TrelisCollector::TypeToTrelisEnum(const engine::Component* object) {
    return TrelisObjectTypes::TypeOf(object);
}

// Uses the owning game object's handle when there is one, so different components of one object
// share a key. The index is widened before the shift to keep its bits: index 5, generation 2 gives
// 5 * 2^32 + 2 = 21474836482.
TrelisCollector::ObjectIdentity TrelisCollector::IdentityOf(const engine::Component& object) {
    const engine::ObjectHandle h = object.gameObject() ? object.gameObject()->handle() : object.handle();
    return (static_cast<ObjectIdentity>(h.index) << 32) | h.generation;
}

int TrelisCollector::MillisecondsSince(TimePoint since) {
    // The small addend absorbs floating-point error before rounding down: a difference computed as
    // 249.99999999 ms counts as 250, not 249.
    const auto ms =
        static_cast<long long>(std::floor((engine::Time::unscaledTime() - since) * 1000.0 + 1e-6));
    // Clamped while still 64 bits wide, since the int range ends after about 24.8 days of
    // milliseconds.
    return static_cast<int>(
        std::clamp<long long>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TrelisCollector::Fields(engine::FieldVisitor& visitor) {
    GenericSingletonClass::Fields(visitor);
}

void TrelisCollector::Awake() {
    GenericSingletonClass::Awake();
    // An instance marked destroyed stops here, so it neither subscribes nor saves any row.
    if (isDestroyed) return;

    // pid and module_id are set once on the running row and travel with the user actions sent
    // after this.
    userAction = Db::UserAction{};
    auto* parameters = PullUrlParameters::Instance();
    parameters->EnsureRead();
    if (auto pid = parameters->Get("pid")) userAction.pid = *pid;
    // The level manager is the app's to create; without one no module is selected.
    auto* levels = engine::FindFirstObjectByType<LevelManager>();
    if (levels && levels->selectedModule) userAction.module_id = levels->selectedModule->id;

    // The tracker first: see the listener order in the header.
    IFSAManager::EnsureListening();
    Subscribe();
    // The handler is static and can outlive this instance, so it holds a Ref and does nothing once
    // the collector is gone.
    IFSAManager::ifsaDelegatesHandler = [self = engine::Ref<TrelisCollector>(this)](IFSAManager& manager) {
        if (auto* collector = self.Get()) collector->SetupIfsaDelegates(manager);
    };

    // The run's context first, so that an analyst finds the arm before any action of the run.
    SaveRow(MakeStudyContext(*parameters, levels));
    // uid starts at 0 and the context row does not raise it, so GAME_START is action 1.
    PlainAction(Db::EventTypes::GAME_START, false);
}

TrelisCollector::Db::StudyContext TrelisCollector::MakeStudyContext(const PullUrlParameters& parameters,
                                                                    const LevelManager* levels) const {
    Db::StudyContext context;
    // Parameters are whatever the page address carried: bytes that are no UTF-8 must not stop the row.
    context.launch_parameters = nlohmann::json(parameters.urlParameters)
                                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (levels && levels->selectedModule) {
        context.module_id = levels->selectedModule->id;
        // Pointer distance from the start of the list, so selectedModule must point into
        // allModules itself and not at a copy; the third module gives 2.
        context.module_index = static_cast<int>(levels->selectedModule - levels->allModules.data());
    }
    context.reminder_strategy = std::string(engine::EnumToName(parameters.GetReminderType()));
    context.reminder_parameter = parameters.Get("r").value_or("");
    // Runs last, so the app's callback sees the columns filled above and may overwrite them.
    if (completeStudyContext) completeStudyContext(context);
    return context;
}

// ---- The two recurring steps ----

void TrelisCollector::NextAction() {
    // Call once per action row, before any row that refers to it. The important-action writers
    // count on steps of exactly one when they predict uid + 1.
    uid += 1;
    userAction.uid = uid;
}

// Without a timer the column is 0; otherwise the fraction is cut off, so 42.9 is saved as 42.
void TrelisCollector::Send() {
    GameTimer* clock = timer.Get();
    userAction.timer_time = clock ? static_cast<int>(clock->GetTime()) : 0;
    SaveRow(userAction);
}

// The template body lives in this source file, so a row type saved from another one needs an
// explicit instantiation like the one below.
template <class Row>
void TrelisCollector::SaveRow(const Row& row) {
    // The save captures the row's values now; its outcome is only logged.
    Orv::TaskExtensions::Forget(Orv::DataCollection::DataManager::Save(row));
}

// The recipe start saves the running row without reading the clock (the handlers' file).
template void TrelisCollector::SaveRow<Db::UserAction>(const Db::UserAction&);

// The visit recovers the concrete row class held by the variant, so each record is saved under its
// own type.
void TrelisCollector::SaveRecord(TrelisRecord& record) {
    std::visit([](const auto& row) { SaveRow(row); }, record);
}

// Only uid, event_id, the initiator flag and timer_time are written; every other column of the
// running row carries over from the action before.
void TrelisCollector::PlainAction(Db::EventTypes event, bool userInitiated) {
    NextAction();
    userAction.event_id = event;
    userAction.user_initiated_action_boolean = userInitiated;
    Send();
}

void TrelisCollector::GameEnd() {
    PlainAction(Db::EventTypes::GAME_END, false);
}

// ---- Object records ----

void TrelisCollector::MakeInitialTrelisDict() {
    for (InteractableObject* object : engine::FindObjectsByType<InteractableObject>(true)) {
        const ObjectIdentity id = IdentityOf(*object);
        // Objects already tracked keep their record, so running this again adds only newcomers and
        // loses no contamination history.
        if (trelisObjects.contains(id)) continue;
        // An object without an initial record stays untracked, and UpdateInteractableObject later
        // passes over it without saving.
        if (auto record = TrelisObjectTypes::InitialRecord(*object))
            trelisObjects.emplace(id, std::move(*record));
    }
}

// Refreshes the stored record in place from the live object, then saves it. Which columns change
// depends on both the record's kind and the interfaces the object implements. A null or untracked
// object writes no row.
void TrelisCollector::UpdateInteractableObject(InteractableObject* object, int actionUid) {
    if (!object) return;
    const ObjectIdentity id = IdentityOf(*object);
    auto found = trelisObjects.find(id);
    if (found == trelisObjects.end()) return;
    TrelisRecord& record = found->second;
    // A reference into the stored record, not a copy: changes made through it are what SaveRecord
    // writes at the end.
    Db::TrelisState& state = CommonColumns(record);
    auto* food = std::get_if<Db::FoodState>(&record);
    auto* distraction = std::get_if<Db::DistrationState>(&record);

    state.user_action_id = actionUid;
    if (distraction) {
        // A distraction with no noted appearance reports an active time of 0.
        auto appeared = distractionAppearTime.find(id);
        distraction->active_time =
            appeared == distractionAppearTime.end() ? 0 : MillisecondsSince(appeared->second);
    }
    if (auto* rinsable = dynamic_cast<IRinsable*>(object)) {
        if (food) food->washed = rinsable->IsClean;
        if (distraction) distraction->washed = rinsable->IsClean;
    }
    if (auto* serveable = dynamic_cast<IServeable*>(object); serveable && food)
        food->done_boolean = serveable->IsDone;
    if (auto* contaminable = dynamic_cast<IContaminable*>(object)) {
        // Cause and action are noted only on the change from clean to contaminated. If that
        // happens in action 12, the record keeps contaminated_ref 12; an update in action 15, 2.5
        // s after the object's time stamp, changes only the duration, to 2500.
        if (!state.contaminated && contaminable->Contaminated) {
            state.contaminated = true;
            state.contaminated_by = TypeToTrelisEnum(SourceOf(*contaminable));
            state.contaminated_ref = actionUid;
            state.contaminiated_since = 0;
        } else if (state.contaminated && contaminable->Contaminated) {
            state.contaminiated_since = MillisecondsSince(contaminable->ContaminatedTimeStamp);
        } else if (!contaminable->Contaminated) {
            // Clearing the flag with the other three columns lets a later contamination count as
            // new, with its own cause and action.
            state.contaminated = false;
            state.contaminated_by = Db::InGameObjectTypes::NONE;
            state.contaminated_ref = 0;
            state.contaminiated_since = 0;
        }
    }
    state.location_id = TrelisObjectTypes::PositionOf(*object);
    if (auto* place = std::get_if<Db::LocationState>(&record))
        if (auto* dirtable = dynamic_cast<IDirtAble*>(object))
            place->state_visual =
                dirtable->LooksDirty ? Db::StateVisual::LOOKS_DIRTY : Db::StateVisual::LOOKS_CLEAN;
    if (auto* cutable = dynamic_cast<ICutable*>(object); cutable && food)
        food->state = FoodStateOf(cutable->CutState);
    // Comes after the cut state on purpose: once food is fried, this value replaces it. Exactly 80
    // degrees is still FRIED; 80.5 is OVERCOOCKED.
    if (auto* fryable = dynamic_cast<IFryable*>(object); fryable && fryable->IsFried && food)
        food->state =
            fryable->temperature > 80.0f ? Db::FoodStateEnum::OVERCOOCKED : Db::FoodStateEnum::FRIED;
    SaveRecord(record);
}

// Returns the stored record for the caller to change; nothing is saved here. The reference stays
// valid when the map grows, as unordered_map does not move its elements.
TrelisRecord& TrelisCollector::GetOrCreateDistractionState(InteractableObject& object, int actionUid) {
    // Builds a record that starts out contaminated by the current action. An object that is
    // neither bread nor the cat keeps the default type and cause.
    auto make = [&] {
        Db::DistrationState record;
        record.user_action_id = actionUid;
        record.contaminated = true;
        record.contaminated_ref = actionUid;
        record.contaminiated_since = 0;
        if (dynamic_cast<Bread*>(&object)) {
            record.distraction_type = Db::distractionType::TRASH_BREAD;
            record.contaminated_by = Db::InGameObjectTypes::FLOOR;
        } else if (TypeToTrelisEnum(&object) == Db::InGameObjectTypes::DISTRACT_CAT) {
            record.distraction_type = Db::distractionType::DISTRACT_CAT;
            record.contaminated_by = Db::InGameObjectTypes::DISTRACT_CAT;
        }
        return record;
    };
    const ObjectIdentity id = IdentityOf(object);
    auto found = trelisObjects.find(id);
    // Three cases: an unknown object gets a new record, a food record is replaced, and any other
    // record is returned as it stands. Replacing ends the old FoodState, so pointers into it must
    // not be used afterwards.
    if (found == trelisObjects.end())
        found = trelisObjects.emplace(id, make()).first;
    else if (std::holds_alternative<Db::FoodState>(found->second))
        found->second = make();  // a slice that has just dropped becomes a distraction for good
    return found->second;
}

// ---- Important actions, settings and feedback ----

void TrelisCollector::SetupIfsaDelegates(IFSAManager& manager) {
    ifsaManager = &manager;
    const engine::Ref<TrelisCollector> self = this;
    // Fields and writers are matched by position alone, so a check added, removed or moved in one
    // array needs the same change in the other.
    for (std::size_t i = 0; i < kIfsaCheckFields.size(); ++i) {
        const Orv::Trelis::Tov::IfsaCheck writer = Orv::Trelis::Tov::kIfsaChecks[i];
        const IFSAManager::IfsaPtr& check = manager.*(kIfsaCheckFields[i]);
        // A check the tracker has not created for this recipe gets no writer.
        if (!check) continue;
        // The check owns its notification: the writer holds it weakly.
        std::weak_ptr<Ifsa> weak = check;
        // Everything is captured by value because the callback runs long after this loop; a strong
        // pointer to the check would form a cycle and keep it alive.
        check->OnIfsaChecked.Add([self, weak, writer] {
            auto* collector = self.Get();
            auto decided = weak.lock();
            if (!collector || !decided) return;
            Db::IFSAEvent row;
            row.subtype = writer.subtype;
            row.type = writer.type;
            // uid is read when the decision falls, not when the writer is attached. With uid at
            // 41, a check decided ahead of its action's row points at 42, any other at 41.
            row.user_action_uid = collector->uid + (writer.nextAction ? 1 : 0);
            row.correct_handling = decided->Correct;
            SaveRow(row);
        });
    }
}

// Creates the settings that the two volume handlers below need. Levels become whole percentages
// with the fraction cut off: 0.75 gives 75.
void TrelisCollector::OnSetInitialAudioSettings(const SetInitialAudioSettings& e) {
    Db::AppSettings settings;
    settings.language = Db::Language::English;
    settings.music_volume = static_cast<int>(100.0f * e.musicLevel);
    settings.sfx_volume = static_cast<int>(100.0f * e.SFXLevel);
    appSettings = settings;
    SaveRow(*appSettings);
}

void TrelisCollector::OnChangeMusicLevel(const ChangeMusicLevel& e) {
    // A change arriving before the initial settings is dropped, as there is no full row to update.
    if (!appSettings) return;
    appSettings->music_volume = static_cast<int>(100.0f * e.MusicLevel);
    SaveRow(*appSettings);
}

void TrelisCollector::OnChangeSfXLevel(const ChangeSfXLevel& e) {
    if (!appSettings) return;
    // Only this column changes, but the whole settings row is saved again, music volume and
    // language included.
    appSettings->sfx_volume = static_cast<int>(100.0f * e.sfxLevel);
    SaveRow(*appSettings);
}

// Refers to the latest action, so a reminder with an action row of its own must have called
// NextAction first.
void TrelisCollector::SaveReminderEvent(Db::ReminderOnScreen type, int subtype, bool appeared) {
    Db::ReminderEvent row;
    row.user_action_id = uid;
    row.subtype = subtype;
    row.type = type;
    row.appeared = appeared;
    SaveRow(row);
}

// Like reminders, a feedback row takes the current uid, so several saved in a row share one
// action.
void TrelisCollector::SaveFeedback(Db::FeedbackType type, int correct, int total) {
    Db::Feedback row;
    row.user_action_id = uid;
    row.feecback_type = type;
    row.num_correct = correct;
    row.total_num = total;
    SaveRow(row);
}

// Saves one row per rule, even when a rule's total is 0.
void TrelisCollector::OnShowFeedbackHandlingFood(const ShowFeedbackHandlingFood& e) {
    SaveFeedback(Db::FeedbackType::WASH_HANDS_WITH_SOAP_BEFORE_COOKING,
                 e.washHandsWithSoapBeforeStartingCompleted, e.washHandsWithSoapBeforeStartingTotal);
    SaveFeedback(Db::FeedbackType::DO_NOT_RINSE_MEAT_OR_POULTRY, e.doNotRinseMeatCompleted,
                 e.doNotRinseMeatTotal);
    SaveFeedback(Db::FeedbackType::RINSE_VEGETABLE, e.RinseVegetableCompleted, e.RinseVegetableTotal);
}

void TrelisCollector::OnShowFeedbackAfterHandlingFood(const ShowFeedbackAfterHandlingFood& e) {
    SaveFeedback(Db::FeedbackType::WASH_HANDS_WITH_SOAP, e.WashHandsWithSoapCompleted,
                 e.washHandsWithSoapTotal);
    SaveFeedback(Db::FeedbackType::CLEAN_TOOLS_WITH_DETERGANT, e.cleanToolsWithDetergantCompleted,
                 e.cleanToolsWithDetergantTotal);
    SaveFeedback(Db::FeedbackType::CLEAN_WORKTOP, e.cleanWorktopCompleted, e.cleanWorktopTotal);
}

void TrelisCollector::OnShowFeedbackOther(const ShowFeedbackOther& e) {
    SaveFeedback(Db::FeedbackType::CHECK_MEAT_OR_POULTRY_REACHES_74, e.CheckMeatTempCompleted,
                 e.CheckMeatTempTotal);
    // Dropped food and the time limit get a row only when they applied, so this event yields one
    // to three rows.
    if (e.DroppedItems)
        SaveFeedback(Db::FeedbackType::THROW_OUT_DROPPED_FOOD, e.ThrowOutDroppedFoodCompleted,
                     e.ThrowOutDroppedFoodTotal);
    if (e.TimerIsOn)
        SaveFeedback(Db::FeedbackType::FINISH_WITHIN_TIME_LIMIT, e.finishWithinTimeLimitCompleted,
                     e.finishWithinTimeLimitTotal);
}

}  // namespace Game::Scripts::V2
