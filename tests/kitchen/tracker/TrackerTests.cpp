// The tracker over recipes and levels: its lists, its reminders, restarts, the bread and rinsing
// rules, and its place before the telemetry collector among the listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/kitchen/tracker/KitchenFixture.h"

namespace Game::Scripts::V2::testing {
namespace {

using ReminderOnScreen = Reminder::ReminderOnScreen;

// Adds nothing to KitchenTest and has no SetUp: recipes and launch query differ from test to test,
// so each starts its own session and then opens the kitchen. A recipe's checks exist only from
// OpenKitchen on, because LevelStarted and RecipeSet are raised there.
class Tracker : public KitchenTest {};

TEST_F(Tracker, ChecksJoinTheirListsByRecipeAndAllIfsasInItsOrder) {
    struct Case {
        bool dropBread;
        int timerTime;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 95}}) {
        SCOPED_TRACE(c.dropBread ? "bread and clock" : "no bread drop, no clock");
        StartSession({MakeRecipe(1, c.dropBread, c.timerTime)});
        OpenKitchen();
        IFSAManager& t = *tracker;
        // AllIfsas puts the cutting board's vegetable check before its meat check, while
        // WashFoodPreparationToolAfterApplyingToFoodList below has meat first. Neither order may
        // be tidied to match the other: the comparison is by pointer and position.
        const std::vector<IFSAManager::IfsaPtr> order = {t.washHandsBeforeStartingToCook,
                                                         t.doNotRinseRawPoultryOrMeat,
                                                         t.rinseVegetable,
                                                         t.throwOutDroppedBread,
                                                         t.washHandsAfterRawMeatHandled,
                                                         t.washHandsAfterUnwashedVegetable,
                                                         t.washKnifeWithDetergentAfterMeatHandled,
                                                         t.washKnifeWithDetergentAfterVegetableHandled,
                                                         t.washCuttingBoardWithDetergentAfterVegetableHandled,
                                                         t.washCuttingBoardWithDetergentAfterMeatHandled,
                                                         t.cleanWorktopAfterMeatHandled,
                                                         t.cleanWorktopAfterVegetableHandled,
                                                         t.checkDonenessWithThermometer,
                                                         t.finishedWithinTimeLimit};
        EXPECT_EQ(t.AllIfsas, order);
        using L = IFSAManager::IfsaList;
        EXPECT_EQ(t.WashHandsIfsaList, (L{t.washHandsBeforeStartingToCook}));
        EXPECT_EQ(t.RinseVegetableIfsaList, (L{t.rinseVegetable}));
        EXPECT_EQ(t.WashHandsWithSoapAfterHandlingFoodList,
                  (L{t.washHandsAfterRawMeatHandled, t.washHandsAfterUnwashedVegetable}));
        EXPECT_EQ(t.WashFoodPreparationToolAfterApplyingToFoodList,
                  (L{t.washKnifeWithDetergentAfterMeatHandled, t.washKnifeWithDetergentAfterVegetableHandled,
                     t.washCuttingBoardWithDetergentAfterMeatHandled,
                     t.washCuttingBoardWithDetergentAfterVegetableHandled}));
        EXPECT_EQ(t.CleanWorkTopList,
                  (L{t.cleanWorktopAfterMeatHandled, t.cleanWorktopAfterVegetableHandled}));
        EXPECT_EQ(t.CookMeatAndPoultryThroughList, (L{t.checkDonenessWithThermometer}));
        EXPECT_EQ(t.doNotRinseRawMeatsList, (L{t.doNotRinseRawPoultryOrMeat}));
        EXPECT_EQ(t.doNotConsumeDroppedItemsOrRinseBeforeConsumeList,
                  c.dropBread ? L{t.throwOutDroppedBread} : L{});
        EXPECT_EQ(t.finishedWithinTimeLimitsList, c.timerTime > 0 ? L{t.finishedWithinTimeLimit} : L{});

        // Start values: the four "before/rinse/after" checks and the two positive ones start failed.
        for (const auto& check :
             {t.washHandsBeforeStartingToCook, t.rinseVegetable, t.washHandsAfterRawMeatHandled,
              t.washHandsAfterUnwashedVegetable, t.checkDonenessWithThermometer, t.finishedWithinTimeLimit})
            EXPECT_FALSE(check->Correct);
        // The six checks above start failed, so a count of 14 - 6 = 8 means that every other check
        // starts as correct, throwOutDroppedBread among them.
        EXPECT_EQ(
            std::count_if(t.AllIfsas.begin(), t.AllIfsas.end(), [](const auto& i) { return i->Correct; }), 8);

        // Nothing dropped and no time run out: both pass when the kitchen is left.
        t.ISFACheckOnLeaveKitchen();
        EXPECT_TRUE(t.throwOutDroppedBread->Correct);
        EXPECT_TRUE(t.finishedWithinTimeLimit->Correct);
        // The session lives in the world, so it is dropped here and the next case makes its own
        // level manager and tracker. OnFreshWorld also registers the kitchen scene again and
        // empties the announcement counts. The tracker and levels pointers must not be used until
        // StartSession has run again.
        FreshWorld();
    }
}

// The verdict is not final: the first leave passes one frame into the 2 s limit, the second fails
// after 2.5 s more, and each one is announced.
TEST_F(Tracker, TimeLimitIsDecidedAtEveryLeaveFromTheClock) {
    StartSession({MakeRecipe(1, false, 2)});
    OpenKitchen();
    tracker->ISFACheckOnLeaveKitchen();
    EXPECT_TRUE(tracker->finishedWithinTimeLimit->Correct);
    world().StepSeconds(2.5);  // the countdown runs out; the player goes on
    ASSERT_TRUE(Find<GameTimer>("GameTimer")->ParTimeDone());
    tracker->ISFACheckOnLeaveKitchen();
    EXPECT_FALSE(tracker->finishedWithinTimeLimit->Correct);
    EXPECT_EQ(Announced(tracker->finishedWithinTimeLimit), 2);
}

TEST_F(Tracker, RestartingTheFirstRecipeEmptiesTheListsALaterOneDoesNot) {
    StartSession({MakeRecipe(1, true, 60), MakeRecipe(2, true, 60)});
    OpenKitchen();
    // A copy of the shared pointer keeps the first attempt's check alive, so the new check can't
    // be allocated at the same address and the EXPECT_NE below can't fail by chance.
    auto firstAttempt = tracker->washHandsBeforeStartingToCook;
    OpenKitchen();  // restart of the first recipe: LevelStarted again
    EXPECT_EQ(tracker->AllIfsas.size(), 14u);
    EXPECT_EQ(tracker->WashHandsIfsaList.size(), 1u);
    EXPECT_NE(tracker->WashHandsIfsaList[0], firstAttempt);

    NextRecipe();
    // Each attempt adds fourteen checks: 14 after the first recipe's restart, 28 with the second
    // recipe, 42 after its restart. Only starting the first recipe empties the lists.
    EXPECT_EQ(tracker->AllIfsas.size(), 28u);
    OpenKitchen();  // restart of the second recipe: the abandoned attempt stays
    EXPECT_EQ(tracker->AllIfsas.size(), 42u);
    // Three attempts are kept, so the lists with one check per recipe hold 3. Bread and clock are
    // among them only because both recipes set dropBread and timerTime. The lists below get two,
    // four and two checks per recipe: 6, 12 and 6.
    for (const auto* list :
         {&tracker->WashHandsIfsaList, &tracker->RinseVegetableIfsaList,
          &tracker->CookMeatAndPoultryThroughList, &tracker->doNotRinseRawMeatsList,
          &tracker->doNotConsumeDroppedItemsOrRinseBeforeConsumeList, &tracker->finishedWithinTimeLimitsList})
        EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ(tracker->WashHandsWithSoapAfterHandlingFoodList.size(), 6u);
    EXPECT_EQ(tracker->WashFoodPreparationToolAfterApplyingToFoodList.size(), 12u);
    EXPECT_EQ(tracker->CleanWorkTopList.size(), 6u);
}

TEST_F(Tracker, RemindersAtEachRecipeStartFollowTheStrategy) {
    struct Case {
        const char* query;
        ReminderType type;
        bool handsReminder;
    };
    for (const Case& c :
         {Case{"r=999", ReminderType::Control, false}, Case{"r=110", ReminderType::Reminder, true},
          Case{"r=202", ReminderType::MultipleReminders, true}}) {
        SCOPED_TRACE(c.query);
        StartSession({MakeRecipe(1), MakeRecipe(2)}, c.query);
        EXPECT_EQ(tracker->reminderType, c.type);
        // Made between StartSession and OpenKitchen, so the reminder raised by the first recipe's
        // start is caught as well. The reminder tests below make the log after OpenKitchen to
        // leave that one out.
        auto* log = MakeEventLog();
        log->Listen<ReminderAppear>();
        for (int recipe = 0; recipe < 2; ++recipe) {
            if (recipe == 0)
                OpenKitchen();
            else
                NextRecipe();
            auto* box = Find<ReminderManager>("ReminderManager")->reminderBoxes[0].Get();
            EXPECT_EQ(box->Animating, c.handsReminder);
            // Shown has to be cleared between recipes, otherwise the second recipe's reminder
            // would be announced without a box and Animating above would be false.
            EXPECT_EQ(tracker->washHandsBeforeStartingReminder.Shown, c.handsReminder);
            if (c.handsReminder) {
                EXPECT_EQ(box->DisplayText(), "Remember to wash your hands with soap!");
            }
        }
        ASSERT_EQ(log->Count<ReminderAppear>(), c.handsReminder ? 2 : 0);
        for (const auto* e : log->All<ReminderAppear>()) {
            EXPECT_EQ(e->reminderTrelisType, ReminderOnScreen::CLEAN_HANDS);
            EXPECT_EQ(e->subtype, 11);
        }
        FreshWorld();
    }
}

// No query is given, which leaves the session without reminders. Putting the lettuce on the board
// brings up subtype 32 in the next test under r=110, so the silence here comes from the strategy
// and not from the moves.
TEST_F(Tracker, ControlShowsNoBoxWhateverThePlayerDoes) {
    StartSession({MakeRecipe(1)});
    OpenKitchen();
    auto* log = MakeEventLog();
    log->Listen<ReminderAppear>();
    Tap("Lettuce");
    Tap("CuttingBoard");
    Tap("Lettuce");
    EXPECT_EQ(log->Count<ReminderAppear>(), 0);
    for (const auto& box : Find<ReminderManager>("ReminderManager")->reminderBoxes)
        EXPECT_FALSE(box->Animating);
}

// The log starts after the recipe-start reminder (subtype 11), so the two events are the lettuce's
// two placings. shownBoxes belongs to the kitchen and does count that reminder: 1 + 1 = 2, as the
// second placing finds Shown set and gets no box.
TEST_F(Tracker, VegetableOnTheBoardIsAnnouncedEveryTimeButShownOnce) {
    StartSession({MakeRecipe(1)}, "r=110");
    OpenKitchen();
    auto* log = MakeEventLog();
    log->Listen<ReminderAppear>();
    Tap("Lettuce");
    Tap("CuttingBoard");  // placed
    Tap("Chicken");
    Tap("CuttingBoard");  // refused (the board is taken) after the tracker saw the tap
    Tap("CounterTop 3");
    Tap("Lettuce");
    Tap("CounterTop 4");
    Tap("Lettuce");
    Tap("CuttingBoard");
    auto appeared = log->All<ReminderAppear>();
    ASSERT_EQ(appeared.size(), 2u);
    for (const auto* e : appeared) EXPECT_EQ(e->subtype, 32);
    auto* boxes = Find<ReminderManager>("ReminderManager");
    EXPECT_EQ(boxes->shownBoxes, 2);  // the hands reminder of the recipe start, then this one once
}

TEST_F(Tracker, CutVegetablePickedUpRemindsOfTheWorktopWithMultipleReminders) {
    for (const char* query : {"r=110", "r=202"}) {
        SCOPED_TRACE(query);
        StartSession({MakeRecipe(1)}, query);
        OpenKitchen();
        auto* log = MakeEventLog();
        log->Listen<ReminderAppear>();
        // Set directly instead of cutting on the board, so that placing the lettuce and using the
        // knife can't add reminders of their own to the count.
        Find<Lettuce>("Lettuce")->CutState = CutState::Cut;
        Tap("Lettuce");
        const bool multiple = std::string(query) == "r=202";
        ASSERT_EQ(log->Count<ReminderAppear>(), multiple ? 1 : 0);
        if (multiple) {
            EXPECT_EQ(log->All<ReminderAppear>()[0]->subtype, 52);
        }
        FreshWorld();
    }
}

TEST_F(Tracker, DroppedBreadIsJudgedByWhereItGoes) {
    struct Case {
        const char* name;
        bool onTheBoard;  // else thrown out
        bool correct;
    };
    for (const Case& c : {Case{"thrown out", false, true}, Case{"used on the board", true, false}}) {
        SCOPED_TRACE(c.name);
        StartSession({MakeRecipe(1, true)});
        OpenKitchen();
        Tap("Bread");
        Tap("CounterTop 3");  // the first slice put down falls
        auto* bread = Find<Bread>("Bread");
        ASSERT_TRUE(bread->IsDropped);
        bread->OnEndOfDropAnimation();
        // The sections reach from y = -3 to -1 (centre -2, height 2). A 1 x 1 slice at y = -4.2
        // spans -4.7 to -3.7: below them, still inside the view that ends at -5, and its tap lands
        // at screen (800, 40).
        bread->transform()->SetPosition({6.0f, -4.2f, 0.0f});  // clear of this small kitchen's worktops
        // The fall turns the check to failed but leaves it open; where the bread goes next decides
        // it.
        EXPECT_FALSE(tracker->throwOutDroppedBread->Correct);
        EXPECT_FALSE(tracker->throwOutDroppedBread->Checked());
        if (c.onTheBoard) {
            Tap("Bread");
            Tap("CuttingBoard");
        } else {
            ObjectThrownOut thrown;  // as the trash can raises it
            thrown.ThrownOutObject = bread;
            QEventManager::instance().Raise(thrown);
        }
        EXPECT_TRUE(tracker->throwOutDroppedBread->Checked());
        EXPECT_EQ(tracker->throwOutDroppedBread->Correct, c.correct);
        // Leaving must not judge the bread a second time: the verdict stays and the announcement
        // count remains 1, unlike the time limit, which is announced at each leave.
        tracker->ISFACheckOnLeaveKitchen();
        EXPECT_EQ(tracker->throwOutDroppedBread->Correct, c.correct);
        EXPECT_EQ(Announced(tracker->throwOutDroppedBread), 1);
        FreshWorld();
    }
}

TEST_F(Tracker, RinsingTheChickenFailsOnEveryRinseAndOthersDoNot) {
    StartSession({MakeRecipe(1)});
    OpenKitchen();
    // Raises just the event, without Rinse on the object or an item in the hand. Lettuce and bread
    // go first, because after the chicken Checked would be true whatever they did.
    auto rinse = [](const char* name) {
        RinseObject e;  // as the sink raises it for the held item
        e.rinsedObject = Find<InteractableObject>(name);
        QEventManager::instance().Raise(e);
    };
    rinse("Lettuce");
    rinse("Bread");
    EXPECT_FALSE(tracker->doNotRinseRawPoultryOrMeat->Checked());
    rinse("Chicken");
    rinse("Chicken");
    EXPECT_FALSE(tracker->doNotRinseRawPoultryOrMeat->Correct);
    EXPECT_EQ(Announced(tracker->doNotRinseRawPoultryOrMeat), 2);
}

TEST_F(Tracker, ARinsedVegetableOnTheBoardPassesTheRinseCheckAndLeavesTheBoardWithoutContact) {
    StartSession({MakeRecipe(1)});
    OpenKitchen();
    Tap("Lettuce");
    Find<Lettuce>("Lettuce")->Rinse();  // at the sink
    Tap("CuttingBoard");
    EXPECT_TRUE(tracker->rinseVegetable->Checked());
    EXPECT_TRUE(tracker->rinseVegetable->Correct);
    // The section under the board still counts the vegetable as handled on it.
    EXPECT_TRUE(Find<CounterTop>("CounterTop 2")->ContactWithVegetable);
}

TEST_F(Tracker, CutChickenIntoThePanRemindsOnceByStrategy) {
    struct Case {
        const char* query;
        std::vector<int> subtypes;
    };
    // The lists are compared in order, so for r=202 subtype 61 has to come before 31 and 51. They
    // hold the reminders raised after the kitchen opened; the recipe-start one is already past
    // when the log is made.
    for (const Case& c : {Case{"r=0", {}}, Case{"r=110", {31}}, Case{"r=202", {61, 31, 51}}}) {
        SCOPED_TRACE(c.query);
        StartSession({MakeRecipe(1)}, c.query);
        OpenKitchen();
        auto* log = MakeEventLog();
        log->Listen<ReminderAppear>();
        Tap("Chicken");
        // The pan here has no inventory and takes nothing, so the chicken stays in the hand and
        // the next tap puts it on the board.
        Tap("Pan");  // whole chicken: nothing
        Tap("CuttingBoard");
        Tap("Knife");
        Hold("Chicken", 10.5);
        ASSERT_EQ(Find<Chicken>("Chicken")->CutState, CutState::Cut);
        Tap("CounterTop 3");
        Tap("Chicken");
        Tap("Pan");
        Tap("Pan");  // shown already: neither a box nor an announcement again
        std::vector<int> subtypes;
        for (const auto* e : log->All<ReminderAppear>()) subtypes.push_back(e->subtype);
        // DisplayReminder announces a reminder again when it was shown before, so single entries
        // after two pan taps mean that the tracker does not call it the second time.
        EXPECT_EQ(subtypes, c.subtypes);
        FreshWorld();
    }
}

// The collector listens to the same events as the tracker and its rows assume the tracker has
// already judged the event (uid + 1): a listener that subscribes after start-up must see, at every
// event, the tracker's work on that very event done.
TEST_F(Tracker, SubscribesBeforeALaterListenerToEveryEventItJudges) {
    // The order of subscribing is what is tested: StartSession makes the tracker first, then this
    // listener joins and outlives the kitchen loads. Each handler samples the tracker's state
    // during the event and stores whether its part was done.
    StartSession({MakeRecipe(1, true)});
    auto* later = world().CreateWith<EventLog>("Collector");
    engine::DontDestroyOnLoad(later->gameObject());
    std::map<std::string, std::vector<bool>> seen;  // per event: the tracker had done its part
    // Tells something from the second OpenKitchen on: the list still holds the first one's 14
    // checks unless the tracker has emptied it by now.
    later->Listen<LevelStarted>(
        [&](const LevelStarted&) { seen["LevelStarted"].push_back(tracker->AllIfsas.empty()); });
    later->Listen<RecipeSet>(
        [&](const RecipeSet&) { seen["RecipeSet"].push_back(tracker->AllIfsas.size() == 14); });
    // The leading :: names the event; inside the fixture plain WashHands is KitchenTest's helper
    // method.
    later->Listen<::WashHands>([&](const ::WashHands&) {
        seen["WashHands"].push_back(tracker->washHandsBeforeStartingToCook->Checked());
    });
    later->Listen<PickUpMoveableObject>(
        [&](const PickUpMoveableObject&) { seen["PickUp"].push_back(!tracker->firstAction); });
    later->Listen<InteractEvent>([&](const InteractEvent& e) {
        auto* board = e.on.As<CuttingBoard>().Get();
        if (!board) return;
        // The board marks itself only when it reacts, after the event; the tracker marks it first.
        if (e.with.As<Chicken>()) seen["Interact"].push_back(board->ContactWithMeat);
        if (e.with.As<Vegetable>()) seen["Interact"].push_back(tracker->rinseVegetable->Checked());
    });
    later->Listen<StartCutting>([&](const StartCutting& e) {
        if (e.CutAbleObject.As<Vegetable>())
            seen["StartCutting"].push_back(tracker->washKnifeWithDetergentAfterMeatHandled->Checked());
    });
    later->Listen<RinseObject>(
        [&](const RinseObject&) { seen["Rinse"].push_back(tracker->doNotRinseRawPoultryOrMeat->Checked()); });
    later->Listen<ObjectInHandFallsToFloor>([&](const ObjectInHandFallsToFloor&) {
        seen["Falls"].push_back(!tracker->throwOutDroppedBread->Correct);
    });
    later->Listen<ObjectThrownOut>([&](const ObjectThrownOut&) {
        seen["ThrownOut"].push_back(tracker->throwOutDroppedBread->Checked());
    });
    later->Listen<TemperatureCheckedAndDoneEvent>([&](const TemperatureCheckedAndDoneEvent&) {
        seen["Temperature"].push_back(tracker->checkDonenessWithThermometer->Checked());
    });

    OpenKitchen();
    OpenKitchen();  // a restart: the lists are emptied and refilled
    // A reloaded kitchen's own copy of the tracker destroys itself and leaves the order as it was.
    world().CreateWith<IFSAManager>("IFSAManager (kitchen copy)");
    WashHands(true);
    Tap("Chicken");
    Tap("CuttingBoard");
    Tap("Knife");
    Hold("Chicken", 0.5);
    Tap("CounterTop 3");
    Tap("Chicken");
    Tap("CounterTop 4");
    Tap("Lettuce");
    Tap("CuttingBoard");
    Tap("Knife");
    Hold("Lettuce", 0.5);
    Tap("CounterTop 3");
    Tap("Bread");
    Tap("CounterTop 1");  // falls
    RinseObject rinse;
    rinse.rinsedObject = Find<Chicken>("Chicken");
    QEventManager::instance().Raise(rinse);
    QEventManager::instance().Raise(ObjectThrownOut{});
    QEventManager::instance().Raise(TemperatureCheckedAndDoneEvent{});

    // Six pick-ups: chicken twice, knife twice, lettuce and bread once each. The two Interact
    // entries are the chicken and the lettuce meeting the board, and StartCutting leaves out the
    // chicken's cut.
    const std::map<std::string, std::size_t> expectedCounts = {
        {"LevelStarted", 2}, {"RecipeSet", 2}, {"WashHands", 1}, {"PickUp", 6},    {"Interact", 2},
        {"StartCutting", 1}, {"Rinse", 1},     {"Falls", 1},     {"ThrownOut", 1}, {"Temperature", 1}};
    for (const auto& [event, count] : expectedCounts) {
        // The size comes first because an event that never arrived would pass the loop below with
        // nothing to check; seen[event] gives an empty list for it and the test fails here.
        ASSERT_EQ(seen[event].size(), count) << event;
        for (bool done : seen[event]) EXPECT_TRUE(done) << event;
    }
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
