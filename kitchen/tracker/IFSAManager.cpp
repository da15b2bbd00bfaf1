/*
 * Judges how cleanly the player cooks, using events from the kitchen. Each check is an Ifsa with a
 * starting verdict: Decide overwrites it, while DecideIfUndecided lets the first decision stand.
 * LevelStarted empties the result lists, then RecipeSet makes new checks and fills them. From
 * there the handlers compare the food in use with the contact flags on hand, knife, board and
 * worktop; a board is judged before it is marked. ISFACheckOnLeaveKitchen has to run last, as it
 * judges leftover contact and settles whatever is still open.
 */
#include "kitchen/tracker/IFSAManager.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Vegetable.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/IifsaContaminable.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/level/PullUrlParameters.h"
#include "kitchen/tracker/ReminderManager.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {
namespace {

using ReminderOnScreen = Reminder::ReminderOnScreen;

Reminder MakeReminder(const char* key, ReminderOnScreen type, int subType) {
    Reminder r;
    r.localizationString = key;
    r.reminderTrelisType = type;
    r.subType = subType;
    return r;
}

// Can only fail a check, and only while it is open: a breach found after a decision changes
// nothing, so callers may report the same breach again and again.
void DecideFalse(const IFSAManager::IfsaPtr& check) {
    check->DecideIfUndecided(false);
}

// A pan is the holder whose contents take the place PAN.
bool IsPan(InteractableObject* object) {
    auto* holder = dynamic_cast<IHasInventory*>(object);
    return holder && holder->InventoryLocation() ==
                         static_cast<int>(Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::PAN);
}

// Null when the board lies on something other than a CounterTop, or on nothing; callers then skip
// the worktop rules.
CounterTop* SectionUnder(const CuttingBoard& board) {
    return dynamic_cast<CounterTop*>(board.inventoryParent.Get());
}

// The section or one of its neighbours has had contact of the kind asked.
template <class Flag>
bool SectionOrNeighbour(const CounterTop& section, Flag flag) {
    // The section itself is asked first, then left, then right; at the end of a row the missing
    // neighbour is null and simply passed over.
    if (flag(section)) return true;
    if (const CounterTop* left = section.LeftNeighbour(); left && flag(*left)) return true;
    if (const CounterTop* right = section.RightNeighbour(); right && flag(*right)) return true;
    return false;
}

}  // namespace

IFSAManager::IFSAManager() {
    // Every check exists from the start, so events that come before the first recipe (or a
    // leave-kitchen check without one) find checks to work on; they join the lists only on RecipeSet.
    CreateReminders();
    CreateChecks();
}

IFSAManager* IFSAManager::EnsureListening() {
    IFSAManager* tracker = Instance();
    // Instance() wakes a new tracker at once, except while a scene is being built; subscribing here
    // as well keeps the order whatever the moment.
    tracker->Subscribe();
    return tracker;
}

void IFSAManager::Fields(engine::FieldVisitor& visitor) {
    GenericSingletonClass::Fields(visitor);
}

void IFSAManager::Awake() {
    GenericSingletonClass::Awake();
    // An instance that the base class has marked as destroyed must not subscribe, or it would
    // judge events alongside the one that stays.
    if (isDestroyed) return;
    Subscribe();
}

void IFSAManager::Subscribe() {
    // Both Awake and EnsureListening come here, in either order, so the flag keeps each handler
    // from being added twice.
    if (subscribed_ || isDestroyed) return;
    subscribed_ = true;
    auto* parameters = PullUrlParameters::Instance();
    parameters->EnsureRead();
    reminderType = parameters->GetReminderType();

    auto& bus = QEventManager::instance();
    bus.AddListener<LevelStarted>(this, &IFSAManager::OnLevelStarted);
    bus.AddListener<RecipeSet>(this, &IFSAManager::OnRecipeSet);
    bus.AddListener<PickUpMoveableObject>(this, &IFSAManager::OnPickUpMoveableObject);
    bus.AddListener<InteractEvent>(this, &IFSAManager::OnInteractEvent);
    bus.AddListener<StartCutting>(this, &IFSAManager::OnStartCutting);
    bus.AddListener<WashHands>(this, &IFSAManager::OnWashHands);
    bus.AddListener<RinseObject>(this, &IFSAManager::OnRinseObject);
    bus.AddListener<ObjectInHandFallsToFloor>(this, &IFSAManager::OnObjectInHandFallsToFloor);
    bus.AddListener<ObjectThrownOut>(this, &IFSAManager::OnObjectThrownOut);
    bus.AddListener<TemperatureCheckedAndDoneEvent>(this, &IFSAManager::OnTemperatureCheckedAndDone);
    bus.AddListener<WashItemsInSink>(this, &IFSAManager::OnWashItemsInSink);
    bus.AddListener<PutDownObjectFromHand>(this, &IFSAManager::OnPutDownObjectFromHand);
}

// Run again for each recipe: fresh Reminder objects also start with fresh Shown marks, which
// ShowReminderOnce goes by.
void IFSAManager::CreateReminders() {
    washHandsBeforeStartingReminder = MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, 11);
    washHandsAfterMeatHandled = MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, 31);
    washHandsAfterVegetableHandled = MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, 32);
    cleanWorkTopAfterMeatHandled = MakeReminder("id_CleanWorkTop", ReminderOnScreen::CLEAN_SURFACE, 51);
    cleanWorkTopAfterVegetableHandled = MakeReminder("id_CleanWorkTop", ReminderOnScreen::CLEAN_SURFACE, 52);
    checkDonenessOfMeatWithThernometer =
        MakeReminder("id_CheckTemperature", ReminderOnScreen::CHECKDONENESS, 61);
}

// The argument is the verdict that stands if nothing decides the check before leaving. Things to
// be avoided or made good start as true, things to be achieved as false: with no rinse at all,
// doNotRinseRawPoultryOrMeat ends as passed, while checkDonenessWithThermometer ends as failed if
// the thermometer never reports done food.
void IFSAManager::CreateChecks() {
    washHandsBeforeStartingToCook = std::make_shared<Ifsa>(false);
    rinseVegetable = std::make_shared<Ifsa>(false);
    washHandsAfterRawMeatHandled = std::make_shared<Ifsa>(false);
    washHandsAfterUnwashedVegetable = std::make_shared<Ifsa>(false);
    washKnifeWithDetergentAfterMeatHandled = std::make_shared<Ifsa>(true);
    washKnifeWithDetergentAfterVegetableHandled = std::make_shared<Ifsa>(true);
    washCuttingBoardWithDetergentAfterMeatHandled = std::make_shared<Ifsa>(true);
    washCuttingBoardWithDetergentAfterVegetableHandled = std::make_shared<Ifsa>(true);
    cleanWorktopAfterMeatHandled = std::make_shared<Ifsa>(true);
    cleanWorktopAfterVegetableHandled = std::make_shared<Ifsa>(true);
    checkDonenessWithThermometer = std::make_shared<Ifsa>(false);
    doNotRinseRawPoultryOrMeat = std::make_shared<Ifsa>(true);
    throwOutDroppedBread = std::make_shared<Ifsa>(true);
    finishedWithinTimeLimit = std::make_shared<Ifsa>(false);
}

// The lists hold the same shared objects as the members, so a decision made through a member shows
// up in them. That is why CreateChecks must run first: filled earlier, they would keep the old
// checks. Entries are appended, so the lists need the clearing done in OnLevelStarted before each
// recipe.
void IFSAManager::AddChecksToLists() {
    WashHandsIfsaList.push_back(washHandsBeforeStartingToCook);
    RinseVegetableIfsaList.push_back(rinseVegetable);
    WashHandsWithSoapAfterHandlingFoodList.push_back(washHandsAfterRawMeatHandled);
    WashHandsWithSoapAfterHandlingFoodList.push_back(washHandsAfterUnwashedVegetable);
    WashFoodPreparationToolAfterApplyingToFoodList.push_back(washKnifeWithDetergentAfterMeatHandled);
    WashFoodPreparationToolAfterApplyingToFoodList.push_back(washKnifeWithDetergentAfterVegetableHandled);
    WashFoodPreparationToolAfterApplyingToFoodList.push_back(washCuttingBoardWithDetergentAfterMeatHandled);
    WashFoodPreparationToolAfterApplyingToFoodList.push_back(
        washCuttingBoardWithDetergentAfterVegetableHandled);
    CleanWorkTopList.push_back(cleanWorktopAfterMeatHandled);
    CleanWorkTopList.push_back(cleanWorktopAfterVegetableHandled);
    CookMeatAndPoultryThroughList.push_back(checkDonenessWithThermometer);
    doNotRinseRawMeatsList.push_back(doNotRinseRawPoultryOrMeat);
    // The bread and time checks join their own lists only when the recipe has dropBread or a
    // timerTime above 0; AllIfsas below takes all fourteen checks either way, in a set order.
    if (currentRecipe.dropBread)
        doNotConsumeDroppedItemsOrRinseBeforeConsumeList.push_back(throwOutDroppedBread);
    if (currentRecipe.timerTime > 0) finishedWithinTimeLimitsList.push_back(finishedWithinTimeLimit);

    // The order of the results and of the research rows that follow them.
    for (const IfsaPtr& check :
         {washHandsBeforeStartingToCook, doNotRinseRawPoultryOrMeat, rinseVegetable, throwOutDroppedBread,
          washHandsAfterRawMeatHandled, washHandsAfterUnwashedVegetable,
          washKnifeWithDetergentAfterMeatHandled, washKnifeWithDetergentAfterVegetableHandled,
          washCuttingBoardWithDetergentAfterVegetableHandled, washCuttingBoardWithDetergentAfterMeatHandled,
          cleanWorktopAfterMeatHandled, cleanWorktopAfterVegetableHandled, checkDonenessWithThermometer,
          finishedWithinTimeLimit})
        AllIfsas.push_back(check);
}

void IFSAManager::ShowReminder(Reminder& reminder) {
    if (auto* manager = ReminderManager::Instance()) manager->DisplayReminder(reminder);
}

void IFSAManager::ShowReminderOnce(Reminder& reminder) {
    if (!reminder.Shown) ShowReminder(reminder);
}

// ---- Level and recipe ----

void IFSAManager::OnLevelStarted(const LevelStarted&) {
    // Only the lists are emptied. The check members live on, so an event between this and the next
    // RecipeSet still has something to decide, though CreateChecks then discards it.
    AllIfsas.clear();
    WashHandsIfsaList.clear();
    RinseVegetableIfsaList.clear();
    WashHandsWithSoapAfterHandlingFoodList.clear();
    WashFoodPreparationToolAfterApplyingToFoodList.clear();
    CleanWorkTopList.clear();
    CookMeatAndPoultryThroughList.clear();
    doNotRinseRawMeatsList.clear();
    doNotConsumeDroppedItemsOrRinseBeforeConsumeList.clear();
    finishedWithinTimeLimitsList.clear();
}

void IFSAManager::OnRecipeSet(const RecipeSet& e) {
    gameTimer = nullptr;
    // The first active timer is taken; with none, gameTimer stays null and the time check passes
    // when the kitchen is left.
    for (GameTimer* timer : engine::FindObjectsByType<GameTimer>(false)) {
        if (timer->isActiveAndEnabled()) {
            gameTimer = timer;
            break;
        }
    }
    currentRecipe = e.Recipe ? *e.Recipe : Recipe{};

    CreateReminders();
    firstAction = true;
    CreateChecks();
    meatHasBeenPickedUp = false;
    dirtyVeggieHasBeenPickedUp = false;
    AddChecksToLists();

    // Called once the lists are filled, so the handler sees the complete set for this recipe.
    if (ifsaDelegatesHandler) ifsaDelegatesHandler(*this);

    if (RemindersOn()) ShowReminder(washHandsBeforeStartingReminder);
}

// ---- Hands and pick-ups ----

void IFSAManager::OnWashHands(const WashHands& e) {
    // Each wash before the first pick-up decides again: the last of them counts.
    if (firstAction) washHandsBeforeStartingToCook->Decide(e.withSoap);
}

void IFSAManager::OnPickUpMoveableObject(const PickUpMoveableObject& e) {
    // Reaching the first pick-up without any wash decides against the player, and with firstAction
    // off no later wash can change it.
    if (firstAction && !washHandsBeforeStartingToCook->Checked())
        washHandsBeforeStartingToCook->Decide(false);
    firstAction = false;

    MoveAbleObject* mo = e.mo.Get();
    auto* chicken = dynamic_cast<Chicken*>(mo);
    auto* vegetable = dynamic_cast<Vegetable*>(mo);
    auto* bread = dynamic_cast<Bread*>(mo);
    // The hand's contact flags were set by this very pick-up and are cleared only by washing with
    // soap: "correct" means the hands were washed between the raw food and this other food.
    const Hand* hand = Hand::Instance();

    // Chicken counts as other food only once heated, so picking up the same raw piece again judges
    // nothing. Example: raw chicken sets meatHasBeenPickedUp; if a vegetable follows while
    // ContactWithMeat is still set, the check gets false, and after a wash with soap in between it
    // gets true. Checked() keeps later pick-ups from altering either.
    if (vegetable || bread || (chicken && chicken->temperature > 0.0f)) {
        if (meatHasBeenPickedUp && !washHandsAfterRawMeatHandled->Checked())
            washHandsAfterRawMeatHandled->Decide(!hand->ContactWithMeat);
    }
    if (chicken || bread) {
        if (dirtyVeggieHasBeenPickedUp && !washHandsAfterUnwashedVegetable->Checked())
            washHandsAfterUnwashedVegetable->Decide(!hand->ContactWithVegetable);
    }
    // Noted after the rules above, so that the pick-up which first brings in meat is not judged
    // against itself.
    if (chicken && !chicken->IsFried) meatHasBeenPickedUp = true;
    if (vegetable) {
        if (MultipleRemindersOn() && vegetable->CutState == CutState::Cut)
            ShowReminder(cleanWorkTopAfterVegetableHandled);
        if (!vegetable->IsClean) dirtyVeggieHasBeenPickedUp = true;
    }
}

// ---- Taps with something in the hand ----

void IFSAManager::OnInteractEvent(const InteractEvent& e) {
    InteractableObject* on = e.on.Get();
    InteractableObject* with = e.with.Get();
    if (!on || !with) return;
    auto* board = dynamic_cast<CuttingBoard*>(on);

    if (auto* chicken = dynamic_cast<Chicken*>(with)) {
        if (board) ChickenOnBoard(*board);
        if (IsPan(on) && chicken->CutState == CutState::Cut) {
            if (MultipleRemindersOn()) ShowReminderOnce(checkDonenessOfMeatWithThernometer);
            if (RemindersOn()) ShowReminderOnce(washHandsAfterMeatHandled);
            if (MultipleRemindersOn()) ShowReminderOnce(cleanWorkTopAfterMeatHandled);
        }
    } else if (auto* bread = dynamic_cast<Bread*>(with)) {
        if (board) BreadOnBoard(*board, bread->IsDropped);
    } else if (auto* vegetable = dynamic_cast<Vegetable*>(with)) {
        if (board) VegetableOnBoard(*board, vegetable->IsClean);
    }
}

void IFSAManager::ChickenOnBoard(CuttingBoard& board) {
    if (board.ContactWithVegetable) DecideFalse(washCuttingBoardWithDetergentAfterVegetableHandled);
    // Marked after the test, for the food that comes next. Chicken after chicken is no breach, so
    // ContactWithMeat is not tested here.
    board.ContactWithMeat = true;
    if (const CounterTop* section = SectionUnder(board)) WorktopVegetableRule(*section);
}

void IFSAManager::BreadOnBoard(CuttingBoard& board, bool dropped) {
    // A dropped slice laid on a board settles the check as failed; throwing it out later no longer
    // helps, since OnObjectThrownOut decides only an open check.
    if (dropped) DecideFalse(throwOutDroppedBread);
    if (board.ContactWithVegetable) DecideFalse(washCuttingBoardWithDetergentAfterVegetableHandled);
    if (board.ContactWithMeat) DecideFalse(washCuttingBoardWithDetergentAfterMeatHandled);
    if (const CounterTop* section = SectionUnder(board)) {
        WorktopVegetableRule(*section);
        WorktopMeatRule(*section);
    }
}

void IFSAManager::VegetableOnBoard(CuttingBoard& board, bool rinsed) {
    if (RemindersOn()) ShowReminder(washHandsAfterVegetableHandled);
    // The first vegetable to reach a board settles this for the recipe: a rinsed one after an
    // unrinsed one does not repair it.
    rinseVegetable->DecideIfUndecided(rinsed);
    if (board.ContactWithMeat) DecideFalse(washCuttingBoardWithDetergentAfterMeatHandled);
    if (!rinsed) board.ContactWithVegetable = true;
    if (auto* holder = dynamic_cast<IifsaContaminable*>(board.inventoryParent.Get()))
        holder->ContactWithVegetable = true;
    if (const CounterTop* section = SectionUnder(board)) WorktopMeatRule(*section);
}

void IFSAManager::WorktopVegetableRule(const CounterTop& section) {
    // One marked section reaches three places: with contact on the second section of a row,
    // chicken or bread on a board at the first, second or third fails the check, at the fourth it
    // does not.
    if (SectionOrNeighbour(section, [](const CounterTop& s) { return s.ContactWithVegetable; }))
        DecideFalse(cleanWorktopAfterVegetableHandled);
}

void IFSAManager::WorktopMeatRule(const CounterTop& section) {
    if (SectionOrNeighbour(section, [](const CounterTop& s) { return s.ContactWithMeat; }))
        DecideFalse(cleanWorktopAfterMeatHandled);
}

// ---- Cutting, rinsing, bread, thermometer ----

void IFSAManager::OnStartCutting(const StartCutting& e) {
    // Raised before the new cut marks the knife: its flags tell what it touched before.
    MoveAbleObject* item = e.CutAbleObject.Get();
    const Knife* knife = e.knife.Get();
    if (!item || !knife) return;
    // Each food is tested against the other kind only, so cutting chicken after chicken passes;
    // bread, which belongs to neither, is tested against both.
    if (dynamic_cast<Chicken*>(item)) {
        if (knife->ContactWithVegetable) DecideFalse(washKnifeWithDetergentAfterVegetableHandled);
    } else if (dynamic_cast<Vegetable*>(item)) {
        if (knife->ContactWithMeat) DecideFalse(washKnifeWithDetergentAfterMeatHandled);
    } else if (dynamic_cast<Bread*>(item)) {
        if (knife->ContactWithMeat) DecideFalse(washKnifeWithDetergentAfterMeatHandled);
        if (knife->ContactWithVegetable) DecideFalse(washKnifeWithDetergentAfterVegetableHandled);
    }
}

void IFSAManager::OnRinseObject(const RinseObject& e) {
    // Decided again on every rinse of the chicken.
    if (dynamic_cast<Chicken*>(e.rinsedObject.Get())) doNotRinseRawPoultryOrMeat->Decide(false);
}

// Correct turns false while the check stays open, which leaves three ends: thrown into the can, it
// is decided true; laid on a board, it is decided false; left lying, the false stands when the
// kitchen is left.
void IFSAManager::OnObjectInHandFallsToFloor(const ObjectInHandFallsToFloor&) {
    // Not decided yet: throwing the bread out still decides it right.
    throwOutDroppedBread->Correct = false;
}

void IFSAManager::OnObjectThrownOut(const ObjectThrownOut&) {
    throwOutDroppedBread->DecideIfUndecided(true);
}

void IFSAManager::OnTemperatureCheckedAndDone(const TemperatureCheckedAndDoneEvent&) {
    checkDonenessWithThermometer->DecideIfUndecided(true);
}

void IFSAManager::OnWashItemsInSink(const WashItemsInSink&) {}

void IFSAManager::OnPutDownObjectFromHand(const PutDownObjectFromHand&) {}

// ---- Leaving the kitchen ----

void IFSAManager::ISFACheckOnLeaveKitchen() {
    // Contact still marked on a worktop, board or knife counts as a breach now, even if no other
    // food touched it afterwards. Checks decided earlier keep their verdict.
    for (InteractableObject* object : engine::FindObjectsByType<InteractableObject>()) {
        const auto* flags = dynamic_cast<const IifsaContaminable*>(object);
        if (!flags) continue;
        if (dynamic_cast<CounterTop*>(object)) {
            if (flags->ContactWithMeat) DecideFalse(cleanWorktopAfterMeatHandled);
            if (flags->ContactWithVegetable) DecideFalse(cleanWorktopAfterVegetableHandled);
        } else if (dynamic_cast<CuttingBoard*>(object)) {
            if (flags->ContactWithVegetable) DecideFalse(washCuttingBoardWithDetergentAfterVegetableHandled);
            if (flags->ContactWithMeat) DecideFalse(washCuttingBoardWithDetergentAfterMeatHandled);
        } else if (dynamic_cast<Knife*>(object)) {
            if (flags->ContactWithMeat) DecideFalse(washKnifeWithDetergentAfterMeatHandled);
            if (flags->ContactWithVegetable) DecideFalse(washKnifeWithDetergentAfterVegetableHandled);
        }
    }

    const Hand* hand = Hand::Instance();
    // For a player who took no other food after the raw one, the hands are judged as they are now.
    // If meat was never picked up, the check stays open and ends with its starting false.
    if (meatHasBeenPickedUp && !washHandsAfterRawMeatHandled->Checked())
        washHandsAfterRawMeatHandled->Decide(!hand->ContactWithMeat);
    if (dirtyVeggieHasBeenPickedUp && !washHandsAfterUnwashedVegetable->Checked())
        washHandsAfterUnwashedVegetable->Decide(!hand->ContactWithVegetable);

    // Decided at every leave, even if decided before.
    const GameTimer* timer = gameTimer.Get();
    // Without a timer there is no limit to miss, so the check passes.
    finishedWithinTimeLimit->Decide(timer ? !timer->ParTimeDone() : true);

    // What was never broken passes, what was never achieved fails.
    for (const IfsaPtr& check : AllIfsas)
        if (!check->Checked()) check->SetChecked(true);
}

}  // namespace Game::Scripts::V2
