// The collector in the test kitchen, played through the real input path, with every row going to a
// real velmora-platform: the rows it saves, their order and their numbering, and what the server
// stored of them.
#include <gtest/gtest.h>

#include <map>

#include "kitchen/food/Tomato.h"
#include "kitchen/sink/Sink.h"

#include "tests/telemetry_collector/CollectorFixture.h"

namespace Game::Scripts::V2::testing {
namespace {

// Takes rows of mixed tables and keeps the UserAction ones, so the result is the order of actions
// without the state rows between them.
std::vector<std::string> Events(const std::vector<SavedRow>& rows) {
    std::vector<std::string> events;
    for (const auto& row : Of(rows, "UserAction"))
        events.push_back(row.data.at("event_id").get<std::string>());
    return events;
}

// Two recipes, the first with a 90 s countdown and the second with none, show that numbering runs
// on across recipe starts while recipe_id and timer_time follow the recipe.
TEST_F(CollectorTest, StartsWithGameStartAndNumbersLevelAndRecipeStarts) {
    StartCollectedSession({MakeRecipe(3, false, 90), MakeRecipe(4)}, "pid=P-17");
    OpenKitchen();
    NextRecipe();
    // Rows go out while frames run, so the recorded requests are complete only once nothing is
    // pending. The tests here wait like this before they read Saved().
    ASSERT_TRUE(WaitUntilStored());
    const auto actions = Of(Saved(), "UserAction");
    // An assertion that ends the test, because the fixed indices 0 to 3 below rely on exactly
    // these four actions.
    ASSERT_EQ(Events(actions),
              (std::vector<std::string>{"GAME_START", "LEVEL_START", "RECIPE_START", "RECIPE_START"}));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Numbers start at 1, so the action at index 0 has uid 1 and the second recipe start, at
        // index 3, has uid 4.
        EXPECT_EQ(actions[i].data["uid"], i + 1);
        EXPECT_EQ(actions[i].data["module_id"], 7);
        EXPECT_EQ(actions[i].data["pid"], "P-17");
        EXPECT_EQ(actions[i].data["user_initiated_action_boolean"], false);
    }
    // The game starts before any recipe does, so both the recipe and the timer are still 0.
    EXPECT_EQ(actions[0].data["timer_time"], 0);
    EXPECT_EQ(actions[0].data["recipe_id"], 0);
    // A recipe start carries the recipe's countdown setting.
    EXPECT_EQ(actions[2].data["recipe_id"], 3);
    EXPECT_EQ(actions[2].data["timer_time"], 90);
    EXPECT_EQ(actions[3].data["recipe_id"], 4);
    EXPECT_EQ(actions[3].data["timer_time"], 0);
}

// The run's context comes before its first action: the arm as the kitchen names it, "r" as given,
// every launch parameter as read (awkward ones included), the module played, and what the app adds.
struct StudyContextCase {
    // The query is the input and the other fields are what the row must hold. The parameters are
    // compared as parsed JSON, so the order of the keys in the text does not matter.
    std::string query;
    std::string strategy, parameter;
    nlohmann::json parameters;
};

class StudyContextTest : public CollectorTest, public ::testing::WithParamInterface<StudyContextCase> {};

// Each case runs on a server and data folder of its own, so the first saved row really is the
// first of that run.
TEST_P(StudyContextTest, TheRunsFirstRowIsItsStudyContext) {
    const auto& c = GetParam();
    // This hook is static and is used while the session starts, so it has to be set before
    // StartCollectedSession.
    TrelisCollector::completeStudyContext = [](TrelisCollector::Db::StudyContext& context) {
        context.language = "de";
        context.device_id = "0123456789abcdef0123456789abcdef";
    };
    StartCollectedSession({MakeRecipe(1)}, c.query, false, /*moduleId=*/9);
    // Cleared before the first assertion, which could leave the test early and let the hook,
    // shared by the whole process, reach later tests.
    TrelisCollector::completeStudyContext = nullptr;
    ASSERT_TRUE(WaitUntilStored());
    const auto saved = Saved();
    ASSERT_GE(saved.size(), 2u);
    ASSERT_EQ(saved[0].table, "StudyContext");
    EXPECT_EQ(saved[1].data["event_id"], "GAME_START");
    // The context row takes no number of its own: the game start behind it still has uid 1.
    EXPECT_EQ(saved[1].data["uid"], 1);
    EXPECT_EQ(Of(saved, "StudyContext").size(), 1u);
    const auto& row = saved[0].data;
    // The column holds JSON as a string, so it is parsed before it is compared with the expected
    // object.
    EXPECT_EQ(nlohmann::json::parse(row["launch_parameters"].get<std::string>()), c.parameters);
    EXPECT_EQ(row["reminder_strategy"], c.strategy);
    EXPECT_EQ(row["reminder_parameter"], c.parameter);
    EXPECT_EQ(row["module_id"], 9);
    // The session has a single module, so its index is 0 although its id is 9.
    EXPECT_EQ(row["module_index"], 0);
    EXPECT_EQ(row["language"], "de");
    EXPECT_EQ(row["device_id"], "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(row["accessibility"], "{}");
    // Reads the server's database as well: one row, with the launch parameters stored character
    // for character as they were sent.
    EXPECT_EQ(Stored("study_context", {"reminder_strategy", "reminder_parameter", "launch_parameters"}),
              (std::vector<std::vector<std::string>>{
                  {c.strategy, c.parameter, row["launch_parameters"].get<std::string>()}}));
}

// The first query splits into four pairs, with the space, '#', quotes and UTF-8 letter left inside
// b. In the second, %26 and %3D stay encoded, so they separate nothing and pid is the one
// parameter. 110 gives Reminder and 202 MultipleReminders; without r the arm is Control with an
// empty parameter.
INSTANTIATE_TEST_SUITE_P(
    Arms, StudyContextTest,
    // Values are kept as read: the reader splits at '&' and decodes nothing.
    ::testing::Values(StudyContextCase{"r=110&pid=a&b=c d#\xc3\xa9\"'&tu=2",
                                       "Reminder",
                                       "110",
                                       {{"b", "c d#\xc3\xa9\"'"}, {"pid", "a"}, {"r", "110"}, {"tu", "2"}}},
                      StudyContextCase{"pid=a%26b%3Dc%20d%23%C3%A9%22%27",
                                       "Control",
                                       "",
                                       {{"pid", "a%26b%3Dc%20d%23%C3%A9%22%27"}}},
                      StudyContextCase{"r=202", "MultipleReminders", "202", {{"r", "202"}}},
                      StudyContextCase{"", "Control", "", nlohmann::json::object()}));

// Follows one tap through to its two rows, then washes without soap to see which values last
// beyond the pick-up and which do not.
TEST_F(CollectorTest, PickingUpTheRawChickenWritesItsFoodStateThenThePickUp) {
    StartCollectedSession({MakeRecipe(1)});
    OpenKitchen();
    Tap("Chicken");
    ASSERT_EQ(hand()->ItemInHand.Get(), Find<Chicken>("Chicken"));
    WashHands(false);
    ASSERT_TRUE(WaitUntilStored());
    const auto rows = Saved();
    const std::size_t pickUp = IndexOfEvent(rows, "PICK_UP_OBJECT");
    // The food's row is read at pickUp - 1, so the pick-up must not be the very first row.
    ASSERT_GT(pickUp, 0u);
    const auto& action = rows[pickUp].data;
    EXPECT_EQ(action["object_in_hand"], "MEAT_CHICKEN");
    EXPECT_EQ(action["current_location_id"], "HAND");
    EXPECT_EQ(action["hands_contaminated"], true);  // the hand took the raw chicken's germs
    EXPECT_EQ(action["user_initiated_action_boolean"], true);

    const SavedRow& food = rows[pickUp - 1];
    ASSERT_EQ(food.table, "FoodState");
    // The food row is saved ahead of its action yet already carries that action's uid; this number
    // is what ties the two together.
    EXPECT_EQ(food.data["user_action_id"], action["uid"]);
    EXPECT_EQ(food.data["type"], "MEAT_CHICKEN");
    EXPECT_EQ(food.data["category"], "MEAT");
    EXPECT_EQ(food.data["location_id"], "HAND");
    EXPECT_EQ(food.data["contaminated"], true);
    EXPECT_EQ(food.data["state"], "WHOLE");
    EXPECT_EQ(food.data["washed"], false);

    // The place was the pick-up's only: the next row names none, and the chicken is still held.
    const auto& wash = rows[IndexOfEvent(rows, "WASH_HAND_WITHOUT_SOAP", pickUp)].data;
    EXPECT_EQ(wash["uid"], action["uid"].get<int>() + 1);
    EXPECT_EQ(wash["current_location_id"], "NONE");
    EXPECT_EQ(wash["object_in_hand"], "MEAT_CHICKEN");
}

// Chicken, then the lettuce without washing: the hands-before-cooking check is decided at the first
// pick-up and belongs to the action before it; the hands-after-meat check is decided at the
// lettuce pick-up and belongs to that pick-up (the action that follows the decision).
void ExpectImportantActionsPointAtTheirActions(const std::vector<SavedRow>& rows) {
    // The two pick-ups are told apart by order alone: the second search starts one row behind the
    // first hit, and the object in hand then confirms that it is the lettuce.
    const std::size_t chicken = IndexOfEvent(rows, "PICK_UP_OBJECT");
    const std::size_t lettuce = IndexOfEvent(rows, "PICK_UP_OBJECT", chicken + 1);
    ASSERT_LT(lettuce, rows.size());
    ASSERT_EQ(rows[lettuce].data["object_in_hand"], "VEGI_SALAD");
    std::map<int, SavedRow> decisions;
    // emplace keeps the first row of a subtype and ignores later ones, so the checks below look at
    // the earliest decision of each kind.
    for (const auto& row : Of(rows, "IFSAEvent")) decisions.emplace(row.data["subtype"].get<int>(), row);
    // Checked before the lookups, because operator[] would quietly add an empty row for a missing
    // subtype.
    ASSERT_TRUE(decisions.contains(11) && decisions.contains(31));

    EXPECT_EQ(decisions[11].data["type"], "WASH_HANDS_WITH_SOAP_BEFORE_STARTING_TO_COOK");
    EXPECT_EQ(decisions[11].data["correct_handling"], false);
    // With the chicken pick-up numbered 4, this decision must name action 3.
    EXPECT_EQ(decisions[11].data["user_action_uid"], rows[chicken].data["uid"].get<int>() - 1);

    EXPECT_EQ(decisions[31].data["type"], "WASH_HANDS_WITH_SOAP_AFTER_HANDLING_A_FOOD_ITEM");
    EXPECT_EQ(decisions[31].data["correct_handling"], false);
    EXPECT_EQ(decisions[31].data["user_action_uid"], rows[lettuce].data["uid"]);
    // Decided while the event was handled, it is saved before the action it points at.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The map dropped the row's position, so it is found again by its idempotency key, which
        // is unique among the saved rows.
        if (rows[i].key == decisions[31].key) {
            EXPECT_LT(i, lettuce);
        }
    }
}

TEST_F(CollectorTest, AnImportantActionPointsAtTheUserActionThatFollowsItsDecision) {
    StartCollectedSession({MakeRecipe(1)});
    OpenKitchen();
    Tap("Chicken");
    // Putting the chicken down frees the hand, so that the next tap can be a second pick-up.
    Tap("CounterTop 3");
    Tap("Lettuce");
    ASSERT_TRUE(WaitUntilStored());
    ExpectImportantActionsPointAtTheirActions(Saved());
}

TEST_F(CollectorTest, TheTrackerHandlesSharedEventsFirstEvenWhenTheCollectorIsMadeFirst) {
    // No tracker may exist yet, or making the collector first would prove nothing about the order.
    ASSERT_EQ(engine::FindFirstObjectByType<IFSAManager>(), nullptr);
    StartCollectedSession({MakeRecipe(1)}, std::nullopt, /*collectorFirst=*/true);
    ASSERT_NE(collector, nullptr);
    // The tracker that the session set up is also the one found in the scene.
    EXPECT_EQ(tracker, engine::FindFirstObjectByType<IFSAManager>());
    OpenKitchen();
    Tap("Chicken");
    Tap("CounterTop 3");
    Tap("Lettuce");
    ASSERT_TRUE(WaitUntilStored());
    // The same play must pass the same checks as with the usual start-up order: which of the two
    // was made first must not change the action a decision names.
    ExpectImportantActionsPointAtTheirActions(Saved());
}

TEST_F(CollectorTest, FriedChickenAboveEightyDegreesIsOvercookedAndAtEightyFried) {
    StartCollectedSession({MakeRecipe(1)});
    OpenKitchen();
    auto* chicken = Find<Chicken>("Chicken");
    chicken->IsFried = true;
    // The two values sit on either side of the limit: exactly 80 still counts as fried, 80.5 is
    // already too hot. Putting the chicken down each time lets the next round pick it up again.
    for (float temperature : {80.0f, 80.5f}) {
        chicken->temperature = temperature;
        Tap("Chicken");
        Tap("CounterTop 3");
    }
    ASSERT_TRUE(WaitUntilStored());
    std::vector<std::string> states;
    // Putting down can write food rows too; keeping those in the hand leaves one state per
    // pick-up, in the order of the temperatures.
    for (const auto& row : Of(Saved(), "FoodState"))
        if (row.data["type"] == "MEAT_CHICKEN" && row.data["location_id"] == "HAND")
            states.push_back(row.data["state"].get<std::string>());
    EXPECT_EQ(states, (std::vector<std::string>{"FRIED", "OVERCOOCKED"}));
}

TEST_F(CollectorTest, ATomatoHasNoRecordButIsNamedInTheHand) {
    StartCollectedSession({MakeRecipe(1)});
    auto* tomato = engine::SceneObject::Create("Tomato")->AddComponent<Tomato>();
    // Made before the kitchen opens, the tomato has to outlive a scene load to be there for the
    // pick-up.
    engine::DontDestroyOnLoad(tomato->gameObject());
    OpenKitchen();
    // The event is raised directly instead of tapping the object, so the collector is tested
    // without the input path.
    PickUpMoveableObject pickUp;
    pickUp.mo = tomato;
    QEventManager::instance().Raise(pickUp);
    ASSERT_TRUE(WaitUntilStored());
    const auto rows = Saved();
    const std::size_t action = IndexOfEvent(rows, "PICK_UP_OBJECT");
    ASSERT_LT(action, rows.size());
    EXPECT_EQ(rows[action].data["object_in_hand"], "VEGI_TOMATO");
    // A food with a record has its row directly before the action; here that place must hold
    // something else, and the loop below extends the check to the whole run.
    EXPECT_NE(rows[action - 1].table, "FoodState");
    for (const auto& row : Of(rows, "FoodState")) EXPECT_NE(row.data["type"], "VEGI_TOMATO");
}

TEST_F(CollectorTest, ADroppedSliceBecomesADistractionRecordWithTheDropsAction) {
    StartCollectedSession({MakeRecipe(1, /*dropBread=*/true)});
    OpenKitchen();
    Tap("Bread");
    Tap("CounterTop 3");  // the slice due to fall falls instead of lying here
    // Gives the slice a second of frames to fall before the rows are read.
    world().StepSeconds(1.0);
    ASSERT_TRUE(WaitUntilStored());
    const auto rows = Saved();
    const std::size_t drop = IndexOfEvent(rows, "OBJECT_IN_HAND_DROPS_ON_FLOOR");
    ASSERT_LT(drop, rows.size());
    // By the time the drop is recorded the hand is already empty, while the new distraction is
    // already counted.
    EXPECT_EQ(rows[drop].data["object_in_hand"], "NONE");
    EXPECT_EQ(rows[drop].data["distraction_present"], 1);
    // As with food, the record comes directly before its action. Both user_action_id and
    // contaminated_ref name the drop, since the floor contaminated the slice in that same action.
    const SavedRow& record = rows[drop - 1];
    ASSERT_EQ(record.table, "DistrationState");
    EXPECT_EQ(record.data["user_action_id"], rows[drop].data["uid"]);
    EXPECT_EQ(record.data["distraction_type"], "TRASH_BREAD");
    EXPECT_EQ(record.data["contaminated"], true);
    EXPECT_EQ(record.data["contaminated_by"], "FLOOR");
    EXPECT_EQ(record.data["contaminated_ref"], rows[drop].data["uid"]);
    EXPECT_EQ(record.data["counter"], 1);
    EXPECT_EQ(record.data["active_time"], 0);
}

TEST_F(CollectorTest, TheSinksRecordFollowsItsWaterAndDetergent) {
    StartCollectedSession({MakeRecipe(1)});
    Sink* sink = nullptr;
    {
        engine::LifecycleBatch batch;  // authored before it wakes
        sink = engine::SceneObject::Create("Sink")->AddComponent<Sink>();
        sink->position = static_cast<int>(Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::SINK);
    }
    engine::DontDestroyOnLoad(sink->gameObject());
    OpenKitchen();
    // Detergent goes in before the water, so the first record shows soap in an empty sink.
    sink->AddDishwashingLiquid();
    sink->AddWater();
    WaterInSink drain;  // as the fill button drains it
    drain.WaterAdded = false;
    drain.sink = sink;
    QEventManager::instance().Raise(drain);
    sink->EmptyOutWater();
    ASSERT_TRUE(WaitUntilStored());

    const auto rows = Saved();
    struct Case {
        const char* event;
        const char* water;
        const char* soap;
    };
    // Moves past each action found, so the three cases must occur in this order. The water goes
    // from EMPTY to FULL and back, while the soap stays SOAPY even after draining.
    std::size_t from = 0;
    for (const Case& c :
         {Case{"APPLY_DETERGENT_TO_OBJECT_IN_SINK", "EMPTY", "SOAPY"}, Case{"TURN_ON_WATER", "FULL", "SOAPY"},
          Case{"DRAIN_WATER_FROM_SINK", "EMPTY", "SOAPY"}}) {
        SCOPED_TRACE(c.event);
        const std::size_t action = IndexOfEvent(rows, c.event, from);
        ASSERT_LT(action, rows.size());
        const SavedRow& place = rows[action - 1];
        ASSERT_EQ(place.table, "LocationState");
        EXPECT_EQ(place.data["type"], "SINK");
        EXPECT_EQ(place.data["location_id"], "SINK");
        EXPECT_EQ(place.data["user_action_id"], rows[action].data["uid"]);
        EXPECT_EQ(place.data["state_water"], c.water);
        EXPECT_EQ(place.data["state_soap"], c.soap);
        from = action + 1;
    }
}

// Turns a sent value into the text that SQLite gives for the stored one: true becomes "1", a
// string loses its JSON quotes, and a number such as 90 becomes "90".
std::string AsStored(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

// Plays a whole short recipe that touches many kinds of rows, then compares what was sent with
// what the server stored, table by table.
TEST_F(CollectorTest, EveryRowOfAShortRecipeIsStoredOnceInOrder) {
    StartCollectedSession({MakeRecipe(5)}, "pid=E2E-1");
    SetInitialAudioSettings audio;
    audio.musicLevel = 0.57f;
    audio.SFXLevel = 0.8f;
    QEventManager::instance().Raise(audio);
    OpenKitchen();
    WashHands(true);
    Tap("Chicken");
    Tap("CuttingBoard");
    Tap("Knife");
    // Held long enough for the cut to finish, which the COMPLETED_CUTTING event expected below
    // depends on.
    Hold("Chicken", 10.5);
    Tap("CounterTop 3");
    Tap("Lettuce");
    Tap("CounterTop 1");
    tracker->ISFACheckOnLeaveKitchen();
    QEventManager::instance().Raise(LeaveKitchen{});
    ChangeMusicLevel music;
    music.MusicLevel = 0.3f;
    QEventManager::instance().Raise(music);
    QEventManager::instance().Raise(ShowFeedbackOther{});
    // Ends the game before the wait, so that the GAME_END row is among those stored and compared.
    collector->GameEnd();
    ASSERT_TRUE(WaitUntilStored());

    const auto saved = Saved();
    const auto events = Events(saved);
    // Checks presence only; the order is covered by the numbering and by the comparison with the
    // database.
    for (const char* expected : {"APPLY_SOAP", "WASH_HAND_WITH_SOAP", "PICK_UP_OBJECT", "PUT_DOWN_OBJECT",
                                 "START_CUTTING", "COMPLETED_CUTTING", "LEAVE_KITCHEN", "GAME_END"})
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
    // Every action is numbered once, without a gap.
    const auto actions = Of(saved, "UserAction");
    // The collector's uid is the last number it gave out, so it must equal the number of actions
    // saved.
    ASSERT_EQ(actions.size(), static_cast<std::size_t>(collector->uid));
    for (std::size_t i = 0; i < actions.size(); ++i) EXPECT_EQ(actions[i].data["uid"], i + 1);
    EXPECT_EQ(Of(saved, "Feedback").size(), 1u);
    // The run raises two audio events, the initial levels and the changed music level.
    EXPECT_EQ(Of(saved, "AppSettings").size(), 2u);
    EXPECT_GE(Of(saved, "IFSAEvent").size(), 13u);
    EXPECT_FALSE(Of(saved, "FoodState").empty());
    EXPECT_FALSE(Of(saved, "ObjectState").empty());
    EXPECT_FALSE(Of(saved, "LocationState").empty());

    // What the server stored is what was saved: each row once, in the order saved, column by column.
    const std::map<std::string, std::string> tables = {{"UserAction", "user_action"},
                                                       {"FoodState", "food_state"},
                                                       {"ObjectState", "object_state"},
                                                       {"LocationState", "location_state"},
                                                       {"IFSAEvent", "ifsa_event"},
                                                       {"AppSettings", "app_settings"},
                                                       {"Feedback", "feedback"},
                                                       {"ReminderEvent", "reminder_event"},
                                                       {"DistrationState", "distraction_state"},
                                                       {"StudyContext", "study_context"}};
    // Adds up the rows of all listed tables. Compared with saved.size() at the end, it also
    // catches a saved row whose class is missing from the map.
    std::size_t stored = 0;
    for (const auto& [className, table] : tables) {
        SCOPED_TRACE(table);
        const auto expected = Of(saved, className);
        // The key travels beside the data, not in it, so it is put in front by hand. The other
        // columns come from the first row sent; a table with no rows is asked for its keys alone,
        // to show that it is empty.
        std::vector<std::string> columns{"idempotency_key"};
        if (!expected.empty())
            for (const auto& [name, value] : expected.front().data.items()) columns.push_back(name);
        const auto rows = Stored(table, columns);
        stored += rows.size();
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::vector<std::string> want{expected[i].key};
            // Starts at 1 because column 0 is the key already in want. As Stored sorts by id,
            // comparing index by index checks the order within the table too.
            for (std::size_t c = 1; c < columns.size(); ++c)
                want.push_back(AsStored(expected[i].data.at(columns[c])));
            EXPECT_EQ(rows[i], want) << "row " << i;
        }
    }
    EXPECT_EQ(stored, saved.size());
    // The launch parameter from the start of the test has come through to the server's own column.
    EXPECT_EQ(Stored("user_action", {"pid"}).front(), std::vector<std::string>{"E2E-1"});
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
