#pragma once
// The food-safety action tracker. For every recipe it creates fourteen checks (one per important
// food-safety action), decides them from the kitchen's events and, at the leave-kitchen check,
// closes the recipe by deciding whatever is still open. It survives kitchen reloads so that its
// category lists collect the checks of every recipe of a level for the results screen; they are
// emptied when a level starts.
//
// Listener order: the telemetry collector listens to the same events and its important-action rows
// point at the user action it writes for the event that follows the decision (uid + 1). The tracker
// must therefore be the earlier subscriber of every shared event: start-up calls EnsureListening()
// before the collector is created, and the tracker never unsubscribes (a reloaded kitchen's copy
// destroys itself and keeps the first one's place in the lists).
//
// After each per-recipe reset the tracker hands its new checks to the collector through
// ifsaDelegatesHandler (the collector's SetupIfsaDelegates), so that every decision becomes a row.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/GenericSingletonClass.h"
#include "engine/scene/Ref.h"
#include "kitchen/level/GameTimer.h"
#include "kitchen/level/Recipe.h"
#include "kitchen/tracker/Ifsa.h"
#include "kitchen/tracker/Reminder.h"
#include "kitchen/tracker/ReminderType.h"
#include "telemetry/GameEvents.h"

namespace Game::Scripts::V2 {

class CounterTop;
class CuttingBoard;

class IFSAManager : public GenericSingletonClass<IFSAManager> {
public:
    using IfsaPtr = std::shared_ptr<Ifsa>;
    using IfsaList = std::vector<IfsaPtr>;

    // Set by the telemetry collector (its SetupIfsaDelegates): called at the end of every per-recipe
    // reset with the tracker whose checks are new. Empty until a collector exists.
    static inline std::function<void(IFSAManager&)> ifsaDelegatesHandler;

    // The tracker, created (and so subscribed) if it is not there yet. Start-up calls this before
    // it creates the telemetry collector; see the listener order above.
    static IFSAManager* EnsureListening();

    ReminderType reminderType = ReminderType::Control;

    Reminder checkDonenessOfMeatWithThernometer;
    Reminder cleanWorkTopAfterMeatHandled;
    Reminder cleanWorkTopAfterVegetableHandled;

    Recipe currentRecipe;
    bool dirtyVeggieHasBeenPickedUp = false;
    // Nothing has been picked up yet in this recipe.
    bool firstAction = true;
    // The clock of the current kitchen (none outside one).
    engine::Ref<GameTimer> gameTimer;
    bool meatHasBeenPickedUp = false;

    Reminder washHandsAfterMeatHandled;
    Reminder washHandsAfterVegetableHandled;
    Reminder washHandsBeforeStartingReminder;

    // Every check of every recipe of the level, fourteen per recipe, in a fixed order.
    IfsaList AllIfsas;

    IfsaPtr washHandsBeforeStartingToCook;
    IfsaPtr rinseVegetable;
    IfsaPtr washHandsAfterRawMeatHandled;
    IfsaPtr washHandsAfterUnwashedVegetable;
    IfsaPtr washKnifeWithDetergentAfterMeatHandled;
    IfsaPtr washKnifeWithDetergentAfterVegetableHandled;
    IfsaPtr washCuttingBoardWithDetergentAfterMeatHandled;
    IfsaPtr washCuttingBoardWithDetergentAfterVegetableHandled;
    IfsaPtr cleanWorktopAfterMeatHandled;
    IfsaPtr cleanWorktopAfterVegetableHandled;
    IfsaPtr checkDonenessWithThermometer;
    IfsaPtr doNotRinseRawPoultryOrMeat;
    IfsaPtr throwOutDroppedBread;
    IfsaPtr finishedWithinTimeLimit;

    // The checks by kind, over the recipes of the level (the results screen's counts).
    IfsaList WashHandsIfsaList;
    IfsaList RinseVegetableIfsaList;
    IfsaList WashHandsWithSoapAfterHandlingFoodList;
    IfsaList WashFoodPreparationToolAfterApplyingToFoodList;
    IfsaList CleanWorkTopList;
    IfsaList CookMeatAndPoultryThroughList;
    IfsaList doNotRinseRawMeatsList;
    // Only recipes that drop bread.
    IfsaList doNotConsumeDroppedItemsOrRinseBeforeConsumeList;
    // Only recipes with a clock.
    IfsaList finishedWithinTimeLimitsList;

    IFSAManager();

    // Subscribes to the kitchen's events (once; waking does it).
    void Subscribe();

    // Closes the recipe when the player leaves the kitchen: tools and surfaces left touched count
    // as wrong handling, the hands are judged, the time limit is decided, and every check still
    // open is decided with the value it has.
    void ISFACheckOnLeaveKitchen();

    void OnLevelStarted(const LevelStarted& e);
    void OnRecipeSet(const RecipeSet& e);
    void OnWashHands(const WashHands& e);
    void OnPickUpMoveableObject(const PickUpMoveableObject& e);
    void OnInteractEvent(const InteractEvent& e);
    void OnStartCutting(const StartCutting& e);
    void OnRinseObject(const RinseObject& e);
    void OnObjectInHandFallsToFloor(const ObjectInHandFallsToFloor& e);
    void OnObjectThrownOut(const ObjectThrownOut& e);
    void OnTemperatureCheckedAndDone(const TemperatureCheckedAndDoneEvent& e);
    // Subscribed to without a rule of their own.
    void OnWashItemsInSink(const WashItemsInSink& e);
    void OnPutDownObjectFromHand(const PutDownObjectFromHand& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void CreateReminders();
    void CreateChecks();
    void AddChecksToLists();
    void ShowReminder(Reminder& reminder);
    void ShowReminderOnce(Reminder& reminder);
    bool RemindersOn() const { return reminderType != ReminderType::Control; }
    bool MultipleRemindersOn() const { return reminderType == ReminderType::MultipleReminders; }

    void ChickenOnBoard(CuttingBoard& board);
    void BreadOnBoard(CuttingBoard& board, bool dropped);
    void VegetableOnBoard(CuttingBoard& board, bool rinsed);
    // Vegetable or meat contact on the section the board stands on, or on a neighbour of it.
    void WorktopVegetableRule(const CounterTop& section);
    void WorktopMeatRule(const CounterTop& section);

    bool subscribed_ = false;
};

}  // namespace Game::Scripts::V2
