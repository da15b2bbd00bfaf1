#pragma once
// TrelisCollector: turns play into research rows. It listens on the game event bus to the kitchen's,
// the menus' and the end screen's events, keeps one running UserAction row and one state record
// per tracked kitchen object, and for every event saves the rows that describe it through the data
// manager's table-row save (never waiting for the outcome). The food-safety tracker hands it each
// recipe's checks, so that every decision becomes an IFSAEvent row.
//
// One instance for the whole run (a persistent scene singleton); `uid` only grows.
//
// Listener order: an IFSAEvent row points at the user action the collector writes for the event
// that follows the tracker's decision (uid + 1), which holds only while the tracker handles every
// shared event before the collector. Waking therefore makes sure the tracker listens before the
// collector subscribes (IFSAManager::EnsureListening), whichever of the two a scene creates first.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/scene/GenericSingletonClass.h"
#include "engine/scene/Ref.h"
#include "kitchen/level/GameTimer.h"
#include "kitchen/tracker/IFSAManager.h"
#include "telemetry/AppSettings.h"
#include "telemetry/GameEvents.h"
#include "telemetry/StudyContext.h"
#include "telemetry/UserAction.h"
#include "telemetry_collector/TrelisRecord.h"

namespace Game::Scripts::V2 {

class InteractableObject;
class LevelManager;
class PullUrlParameters;
class Sink;

class TrelisCollector : public GenericSingletonClass<TrelisCollector> {
public:
    using Db = Orv::Trelis::Tov::VelmoraGameDatabase_tov;
    // Seconds of the frame loop's unscaled time: durations in rows are play time, the same in a
    // replay of the play (the rows' timestamps stay wall-clock).
    using TimePoint = double;
    // The identity of a scene object: its handle (index and generation), stable for its life.
    using ObjectIdentity = std::uint64_t;

    // When each distraction (the cat, a dropped slice) last appeared.
    std::unordered_map<ObjectIdentity, TimePoint> distractionAppearTime;
    engine::Ref<IFSAManager> ifsaManager;
    // Records are never removed: those of earlier kitchens stay without further use.
    std::unordered_map<ObjectIdentity, TrelisRecord> trelisObjects;
    engine::Ref<GameTimer> timer;
    int uid = 0;
    Db::UserAction userAction;
    std::optional<Db::AppSettings> appSettings;

    // What only the app knows of the run (language, sign-in type, build, content digest, device
    // id), added to the StudyContext row the collector writes on waking. Set before it wakes;
    // unset, those columns keep their defaults.
    static inline std::function<void(Db::StudyContext&)> completeStudyContext;

    static Db::InGameObjectTypes TypeToTrelisEnum(const engine::Component* object);

    // The survey link's first press: the GAME_END row.
    void GameEnd();
    // Attaches an IFSAEvent writer to the thirteen reported checks of the tracker's new recipe.
    void SetupIfsaDelegates(IFSAManager& manager);

    static ObjectIdentity IdentityOf(const engine::Component& object);
    // Whole milliseconds from `since` to now, kept within a column's range.
    static int MillisecondsSince(TimePoint since);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void Subscribe();
    // The run's StudyContext row from the launch parameters and the selected module, then
    // completeStudyContext.
    Db::StudyContext MakeStudyContext(const PullUrlParameters& parameters, const LevelManager* levels) const;
    void NextAction();
    // timer_time from the clock, then the running row is saved as it is now.
    void Send();
    template <class Row>
    static void SaveRow(const Row& row);
    void SaveRecord(TrelisRecord& record);

    void MakeInitialTrelisDict();
    void UpdateInteractableObject(InteractableObject* object, int actionUid);
    TrelisRecord& GetOrCreateDistractionState(InteractableObject& object, int actionUid);
    // A user action with nothing more than its event and who caused it.
    void PlainAction(Db::EventTypes event, bool userInitiated);
    void EndDistraction(InteractableObject* distraction);
    // Each object in the sink: tools take `visual` (only while the sink is filled, if asked); all
    // are updated.
    void UpdateSinkContents(Sink* sink, Db::StateVisualObjectState visual, bool onlyWhenFilled);
    // The LocationState record of a place, if it is tracked.
    Db::LocationState* PlaceRecordOf(InteractableObject* object);
    void SaveFeedback(Db::FeedbackType type, int correct, int total);
    void SaveReminderEvent(Db::ReminderOnScreen type, int subtype, bool appeared);

    // ---- Handlers, one per subscribed event ----
    void OnLevelStarted(const LevelStarted& e);
    void OnLevelEnd(const LevelEnd& e);
    void OnRecipeSet(const RecipeSet& e);
    void OnTimeIsOut(const TimeIsOut& e);
    void OnPickUp(const PickUpMoveableObject& e);
    void OnPutDown(const PutDownObjectFromHand& e);
    void OnAddSoapToHand(const AddSoapToHand& e);
    void OnWashHands(const WashHands& e);
    void OnAddDishwashingLiquid(const AddDishwashingLiquidToSink& e);
    void OnWashItemsInSink(const WashItemsInSink& e);
    void OnWaterInSink(const WaterInSink& e);
    void OnTurnOnStove(const TurnOnStove& e);
    void OnFridgeDoor(const FridgeDoor& e);
    void OnServeMeal(const ServeMeal& e);
    void OnActivateThermometer(const ActivateThermometer& e);
    void OnObjectThrownOut(const ObjectThrownOut& e);
    void OnObjectFallsToFloor(const ObjectInHandFallsToFloor& e);
    void OnDistractionAppear(const DistractionAppear& e);
    void OnDistractionDisappear(const DistractionDisappear& e);
    void OnReminderAppear(const ReminderAppear& e);
    void OnReminderDisappear(const ReminderDisappear& e);
    void OnSwitchFocusPoint(const SwitchFocusPoint& e);
    void OnStartCutting(const StartCutting& e);
    void OnEndCutting(const EndCutting& e);
    void OnCompletedCutting(const CompletedCutting& e);
    void OnRinseObject(const RinseObject& e);
    void OnStartCleaning(const StartCleaning& e);
    void OnStopCleaning(const StopCleaning& e);
    void OnCompletedCleaning(const CompletedCleaning& e);
    void OnStartedWashing(const StartedWashing& e);
    void OnStoppedWashing(const StoppedWashing& e);
    void OnClickFoodInformationVideo(const ClickFoodInformationVideo& e);
    void OnOpenOnboarding(const OpenOnboarding& e);
    void OnVideoPlayerClosed(const VideoPlayerClosed& e);
    void OnOpenHelp(const OpenHelp& e);
    void OnCloseHelp(const CloseHelp& e);
    void OnClickLevelsButton(const ClickLevelsButton& e);
    void OnClickVelmoraButtonLink(const ClickVelmoraButtonLink& e);
    void OnLeaveKitchen(const LeaveKitchen& e);
    void OnFeedBackStart(const FeedBackStart& e);
    void OnEndScreenBackgroundClick(const EndScreenBackgroundClick& e);
    void OnEndScreenContinueScreen(const EndScreenContinueScreen& e);
    void OnSetInitialAudioSettings(const SetInitialAudioSettings& e);
    void OnChangeMusicLevel(const ChangeMusicLevel& e);
    void OnChangeSfXLevel(const ChangeSfXLevel& e);
    void OnShowFeedbackHandlingFood(const ShowFeedbackHandlingFood& e);
    void OnShowFeedbackAfterHandlingFood(const ShowFeedbackAfterHandlingFood& e);
    void OnShowFeedbackOther(const ShowFeedbackOther& e);

    bool subscribed_ = false;
};

}  // namespace Game::Scripts::V2
