/*
 * Turns exported research tables into three per-run CSV tables: participants, checks and stars.
 * The constructor groups rows by session into runs, puts a run's user actions in uid order, walks
 * them to find level and recipe attempts, then files the stored check decisions and judges which
 * levels were completed. Write reads that finished model without changing it: it finds the table
 * in Descriptions, writes a header and derives the rows on the fly. Outcome gives the state of a
 * check to both the checks and the stars table, so the two agree. Checks, StarRows and
 * Descriptions are static lists the output follows by position or exact name.
 */
#include "platform_server/TidyTableSet.h"

#include "platform_server/CsvWriter.h"
#include "platform_server/TimeText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace platform_server {

namespace {

using Fields = std::vector<std::optional<std::string>>;

// The fourteen checks of the food-safety tracker, in the order of its table. `subtype` 0 is the
// time-limit check, which the game decides but never reports as a row.
struct CheckDefinition {
    const char* name;
    // Also the key into RecipeAttempt::decisions, so it has to equal the subtype stored in
    // ifsa_event for the decisions to be found.
    int subtype;
    const char* type;
    // Undecided checks keep this value and it counts in the totals, so a check that starts true
    // earns its star without a single decision.
    bool start;         // the check's Correct before anything decides it
    const char* stars;  // the results row whose list holds it
};

// Built once on first use. The order here is the row order within a recipe attempt in the checks
// table. A stars name must match an entry of StarRows letter for letter: counts gathered under a
// name that is not listed there would not be written.
const std::vector<CheckDefinition>& Checks() {
    static const std::vector<CheckDefinition> checks{
        {"washHandsBeforeStartingToCook", 11, "WASH_HANDS_WITH_SOAP_BEFORE_STARTING_TO_COOK", false,
         "washHandsBeforeCookingStars"},
        {"rinseVegetable", 21, "RINSE_VEGETABLES_AND_FRUIT_BEFORE_PREPARING", false,
         "rinseVegetablesBeforePreparing"},
        {"washHandsAfterRawMeatHandled", 31, "WASH_HANDS_WITH_SOAP_AFTER_HANDLING_A_FOOD_ITEM", false,
         "washHandsWithSoapAfterHandlingFoodStars"},
        {"washHandsAfterUnwashedVegetable", 32, "WASH_HANDS_WITH_SOAP_AFTER_HANDLING_A_FOOD_ITEM", false,
         "washHandsWithSoapAfterHandlingFoodStars"},
        {"washKnifeWithDetergentAfterMeatHandled", 41,
         "WASH_FOOD_PREPARATION_TOOL_WITH_DETERGENT_AFTER_APPLYING_TO_A_FOOD_ITEM", true,
         "washFoodPreparationToolAfterApplyingToFoodStars"},
        {"washKnifeWithDetergentAfterVegetableHandled", 42,
         "WASH_FOOD_PREPARATION_TOOL_WITH_DETERGENT_AFTER_APPLYING_TO_A_FOOD_ITEM", true,
         "washFoodPreparationToolAfterApplyingToFoodStars"},
        {"washCuttingBoardWithDetergentAfterMeatHandled", 43,
         "WASH_FOOD_PREPARATION_TOOL_WITH_DETERGENT_AFTER_APPLYING_TO_A_FOOD_ITEM", true,
         "washFoodPreparationToolAfterApplyingToFoodStars"},
        {"washCuttingBoardWithDetergentAfterVegetableHandled", 44,
         "WASH_FOOD_PREPARATION_TOOL_WITH_DETERGENT_AFTER_APPLYING_TO_A_FOOD_ITEM", true,
         "washFoodPreparationToolAfterApplyingToFoodStars"},
        {"cleanWorktopAfterMeatHandled", 51, "CLEAN_THE_WORKTOP_AFTER_HANDLING_A_FOOD_ITEM", true,
         "cleanWorkshopStars"},
        {"cleanWorktopAfterVegetableHandled", 52, "CLEAN_THE_WORKTOP_AFTER_HANDLING_A_FOOD_ITEM", true,
         "cleanWorkshopStars"},
        {"checkDonenessWithThermometer", 61,
         "CHECK_WITH_A_THERMOMETER_THAT_MEAT_AND_POULTRY_ARE_THOROUGHLY_COOKED", false,
         "cookMeatAndPoultryThroughStars"},
        {"doNotRinseRawPoultryOrMeat", 71, "DO_NOT_RINSE_RAW_POULTRY_OR_MEAT", true,
         "doNotRinseRawMeatStars"},
        {"throwOutDroppedBread", 81, "THROW_OUT_OR_RINSE_DROPPED_FOOD_ITEMS", true,
         "doNotConsumeDroppedItemsOrRinseBeforeConsume"},
        {"finishedWithinTimeLimit", 0, "", false, "finishedWithinTimeLimitStars"},
    };
    return checks;
}

// The results rows in the order the end scene shows them.
const std::vector<std::string>& StarRows() {
    // Write goes through this list rather than through the counts it gathered, so a results row
    // appears in the output even when no check counted toward it, with 0 earned of 0 possible.
    static const std::vector<std::string> rows{
        "washHandsBeforeCookingStars",
        "rinseVegetablesBeforePreparing",
        "washHandsWithSoapAfterHandlingFoodStars",
        "washFoodPreparationToolAfterApplyingToFoodStars",
        "cleanWorkshopStars",
        "cookMeatAndPoultryThroughStars",
        "doNotRinseRawMeatStars",
        "doNotConsumeDroppedItemsOrRinseBeforeConsume",
        "finishedWithinTimeLimitStars",
    };
    return rows;
}

// Accepts text only when the number takes up the whole of it: "12" gives 12, while "12x" stops
// after two characters and gives nothing. stoll throws on text without a number and on values
// outside 64 bits; both end as nullopt, so callers choose their own fallback with value_or or skip
// the row.
std::optional<std::int64_t> ToInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        const std::int64_t value = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Stored truth values: 1/0 in the research tables, true/false in JSON.
bool IsTrue(const std::string& text) {
    // Other text, the empty string included, counts as false, so a decision row without a readable
    // correct_handling is taken as a wrong handling.
    return text == "1" || text == "true" || text == "True";
}

// These helpers return an optional instead of a plain string so that their results fit a Fields
// list directly and can share a conditional expression with std::nullopt.
std::optional<std::string> Bool(bool value) {
    return std::string(value ? "true" : "false");
}
std::optional<std::string> Int(std::int64_t value) {
    return std::to_string(value);
}
// Keeps an empty string as a present, empty value. OrAbsent below turns the same string into
// nullopt, so the choice between the two decides whether a cell counts as empty text or as no
// value.
std::optional<std::string> Text(const std::string& value) {
    return value;
}
std::optional<std::string> OrAbsent(const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}
std::optional<std::string> IsoOf(const std::string& stored) {
    return TimeText::ToIso(stored);
}

// One user_action row with its numbers parsed. A uid or timer_time that is not a whole number is
// held as 0.
struct Action {
    std::int64_t uid = 0;
    std::string recipeId;
    std::string moduleId;
    std::string eventId;
    std::string clientTime;
    std::string gameTime;
    // Read from the RECIPE_START action: above 0 the recipe runs against a clock, and 0 means
    // there is no time limit to break.
    std::int64_t timerTime = 0;
};

// One ifsa_event row reduced to what Outcome passes on. The two uids are equal except for subtype
// 11, where the deciding one is one higher, and for subtype 61 when the next action is leaving the
// kitchen.
struct Decision {
    std::int64_t linkedUid = 0;    // user_action_uid as stored
    std::int64_t decidingUid = 0;  // the user action whose handling decided it
    bool correct = false;
    std::string clientTime;
    std::string gameTime;
};

// One RECIPE_START and what followed it. A restart is a further attempt with its own number, flags
// and decisions, so a recipe played twice gives two sets of checks.
struct RecipeAttempt {
    int number = 0;       // 1, 2, ... within the run
    int levelNumber = 0;  // the level attempt it belongs to; 0 before any level start
    // Set when the attempt is created, which is why InStarList, Outcome and Write use it without a
    // null test.
    const Action* start = nullptr;
    std::int64_t endUid = 0;  // the next recipe start's uid, or past the run's last action
    // The first LEAVE_KITCHEN of the attempt, or null while the kitchen was not left. Being
    // non-null is what makes a recipe count as completed.
    const Action* leave = nullptr;
    // Set only when the countdown ended before the kitchen was left; a timer event after that has
    // no effect on the attempt.
    bool timerReachedZero = false;
    bool breadDropped = false;
    // The order within a list matters, because Outcome takes its last element as the final
    // decision. A subtype without an entry is undecided.
    std::map<int, std::vector<Decision>> decisions;  // by subtype, in stored order
};

struct LevelAttempt {
    int number = 0;
    const Action* start = nullptr;
    // Borrowed from Run::recipes, in play order, so back() is the level's last recipe attempt.
    // Empty when the level was started but no recipe was.
    std::vector<RecipeAttempt*> recipes;
    bool completed = false;
};

// Everything known about one research session. The attempts hold pointers into the run's own
// vectors, so a Run stays at one heap address and is not copied.
struct Run {
    std::string sessionId;
    std::string installId;
    std::string createdAt;
    std::string metricId;
    std::string deviceModel;
    std::string operatingSystem;
    // Has to be sorted before a pointer to an element is taken and must not grow or be reordered
    // afterwards: start and leave of the recipe and level attempts point into it.
    std::vector<Action> actions;  // by uid
    // Copies, kept until the actions are sorted and the recipe attempts exist, since placing a
    // decision needs both.
    std::vector<std::vector<std::string>> ifsaRows;
    std::vector<std::int64_t> feedbackUids;             // user_action_id of its feedback rows
    const std::vector<std::string>* context = nullptr;  // its study_context row
    // Filled from the first action row with a pid, then replaced by the launch parameter of the
    // study context when that holds a text pid.
    std::string participantId;
    std::string userId;
    std::string workerId;
    // Held by pointer so that an attempt keeps its address while this vector grows; the levels and
    // the walk over the actions refer to attempts by address.
    std::vector<std::unique_ptr<RecipeAttempt>> recipes;
    std::vector<LevelAttempt> levels;
    bool surveyClicked = false;
};

// The final state of one check of one recipe attempt, as the tracker holds it.
struct CheckOutcome {
    // Holds the check's start value as long as decided is false, so read the two together to tell
    // a failed check from one that was not reached.
    bool correct = false;
    bool decided = false;
    std::int64_t decisions = 0;
    // Absent rather than 0 while undecided, so that the CSV cell stays without a value instead of
    // naming a uid 0.
    std::optional<std::int64_t> linkedUid;
    std::optional<std::int64_t> decidingUid;
    std::string clientTime;
    std::string gameTime;
};

// Whether the check belongs to its results row's list in this recipe (the tracker puts the
// dropped-bread check only in recipes with dropping bread, the time-limit one only with a clock).
bool InStarList(const CheckDefinition& check, const RecipeAttempt& recipe) {
    // A check left out here is neither earned nor possible in its results row, yet Write still
    // counts it in the level's completion share.
    if (check.subtype == 81) return recipe.breadDropped;
    if (check.subtype == 0) return recipe.start->timerTime > 0;
    return true;
}

// Starts from the check's start value, lets what happened in the recipe change it, and finally
// lets the last stored decision override both. With decisions wrong, wrong, right the result is
// correct with a count of 3.
CheckOutcome Outcome(const CheckDefinition& check, const RecipeAttempt& recipe) {
    CheckOutcome outcome;
    outcome.correct = check.start;
    // The time limit has no stored rows, so it is answered here, before the lookup in decisions.
    // An attempt whose kitchen was not left stays undecided and not correct.
    if (check.subtype == 0) {
        // Decided at every leave-kitchen check: right unless the countdown ran out first.
        if (recipe.leave) {
            outcome.decided = true;
            outcome.decisions = 1;
            // Both conditions are needed for a failure. A timerTime of 300 with the countdown run
            // out is wrong; 300 with the kitchen left in time is right; a timerTime of 0 is right
            // whatever the flag says.
            outcome.correct = !(recipe.start->timerTime > 0 && recipe.timerReachedZero);
            outcome.linkedUid = outcome.decidingUid = recipe.leave->uid;
            outcome.clientTime = recipe.leave->clientTime;
            outcome.gameTime = recipe.leave->gameTime;
        }
        return outcome;
    }
    // A dropped slice makes the check wrong before anything decides it.
    if (check.subtype == 81 && recipe.breadDropped) outcome.correct = false;
    const auto found = recipe.decisions.find(check.subtype);
    // Undecided: the uids and times stay unset, and correct is the start value, or false for the
    // bread check after a drop.
    if (found == recipe.decisions.end() || found->second.empty()) return outcome;
    const Decision& last = found->second.back();
    outcome.decided = true;
    outcome.decisions = static_cast<std::int64_t>(found->second.size());
    outcome.correct = last.correct;
    outcome.linkedUid = last.linkedUid;
    outcome.decidingUid = last.decidingUid;
    outcome.clientTime = last.clientTime;
    outcome.gameTime = last.gameTime;
    return outcome;
}

}  // namespace

// Holds what Write needs once the constructor has returned. The runs are held by pointer because
// the constructor keeps raw Run pointers while it adds more of them.
struct TidyTableSet::Model {
    std::vector<std::unique_ptr<Run>> runs;
    // A copy of the caller's table, and it must stay unchanged: Run::context points at rows inside
    // it, and Write still reads them long after the constructor's argument may be gone.
    CsvTable studyContext;

    // Gives an empty string for a run without a context row, so callers need no null test and
    // handle that case like an empty field.
    std::string ContextField(const Run& run, const char* name) const {
        return run.context ? studyContext.Field(*run.context, name) : std::string();
    }
    std::string Arm(const Run& run) const {
        // An empty reminder_strategy in an existing row ends as "unknown" too, the same as a run
        // without a row.
        const std::string arm = ContextField(run, "reminder_strategy");
        return arm.empty() ? "unknown" : arm;
    }
};

// Defined after Model because destroying the owned model needs the complete type.
TidyTableSet::~TidyTableSet() = default;

// The order of the steps matters. Runs come from sessions first, which also sets their order in
// the output; rows of the other tables then attach to them or add runs at the end. Attempts are
// derived only after the tables are grouped, as they need a run's whole set of actions. What Write
// uses later is copied into the model, so the given tables need not outlive this call.
TidyTableSet::TidyTableSet(const std::map<std::string, CsvTable>& tables) : model(std::make_unique<Model>()) {
    // Static because the lambda below hands out references. A table the caller did not supply acts
    // as one with no rows, so the corresponding columns stay empty and no error is raised.
    static const CsvTable empty;
    const auto table = [&](const char* name) -> const CsvTable& {
        const auto found = tables.find(name);
        return found == tables.end() ? empty : found->second;
    };
    const CsvTable& sessions = table("sessions");
    const CsvTable& actions = table("user_action");
    const CsvTable& ifsa = table("ifsa_event");
    model->studyContext = table("study_context");

    std::map<std::string, Run*> bySession;
    for (const auto& row : sessions.Rows()) {
        auto run = std::make_unique<Run>();
        run->sessionId = sessions.Field(row, "id");
        run->installId = sessions.Field(row, "install_id");
        run->createdAt = sessions.Field(row, "created_at");
        run->metricId = sessions.Field(row, "metric_id");
        bySession[run->sessionId] = run.get();
        model->runs.push_back(std::move(run));
    }
    // Rows of a session the sessions table lacks (an export cut between tables) still form a run.
    const auto runOf = [&](const std::string& sessionId) {
        auto found = bySession.find(sessionId);
        if (found != bySession.end()) return found->second;
        auto run = std::make_unique<Run>();
        run->sessionId = sessionId;
        Run* raw = run.get();
        bySession[sessionId] = raw;
        model->runs.push_back(std::move(run));
        return raw;
    };

    const CsvTable& metrics = table("session_metric");
    std::map<std::string, const std::vector<std::string>*> metricById;
    // Points at rows of the caller's table and is used only in the loop below, so nothing of it
    // remains after construction.
    for (const auto& row : metrics.Rows()) metricById[metrics.Field(row, "id")] = &row;
    // Runs that runOf adds later need no second pass: a metric id comes only from a sessions row,
    // and those are read by now.
    for (auto& run : model->runs)
        if (auto found = metricById.find(run->metricId);
            !run->metricId.empty() && found != metricById.end()) {
            run->deviceModel = metrics.Field(*found->second, "device_model");
            run->operatingSystem = metrics.Field(*found->second, "operating_system");
        }

    for (const auto& row : model->studyContext.Rows()) {
        Run* run = runOf(model->studyContext.Field(row, "session_id"));
        if (!run->context) run->context = &row;  // the first row of the run is its context
    }
    for (const auto& row : actions.Rows()) {
        Run* run = runOf(actions.Field(row, "session_id"));
        Action action;
        action.uid = ToInteger(actions.Field(row, "uid")).value_or(0);
        action.recipeId = actions.Field(row, "recipe_id");
        action.moduleId = actions.Field(row, "module_id");
        action.eventId = actions.Field(row, "event_id");
        action.clientTime = actions.Field(row, "client_time");
        action.gameTime = actions.Field(row, "game_time");
        action.timerTime = ToInteger(actions.Field(row, "timer_time")).value_or(0);
        run->actions.push_back(std::move(action));
        // The first filled value in table order wins, because the sort by uid has not happened
        // yet. A later row with another pid changes nothing.
        if (run->participantId.empty()) run->participantId = actions.Field(row, "pid");
        // Who the player is reaches the rows only once they consented: the first row that names them.
        if (run->userId.empty()) run->userId = actions.Field(row, "user_id");
        if (run->workerId.empty()) run->workerId = actions.Field(row, "worker_id");
    }
    for (const auto& row : ifsa.Rows()) runOf(ifsa.Field(row, "session_id"))->ifsaRows.push_back(row);
    const CsvTable& feedback = table("feedback");
    // Rows whose user_action_id is not a whole number are skipped and do not create a run either.
    for (const auto& row : feedback.Rows())
        if (const auto uid = ToInteger(feedback.Field(row, "user_action_id")))
            runOf(feedback.Field(row, "session_id"))->feedbackUids.push_back(*uid);

    for (auto& runPointer : model->runs) {
        Run& run = *runPointer;
        // Stable, so actions with the same uid, such as several held as 0, keep their table order.
        // Everything below relies on this order, and the pointers to actions are taken only after
        // it.
        std::stable_sort(run.actions.begin(), run.actions.end(),
                         [](const Action& a, const Action& b) { return a.uid < b.uid; });
        if (run.context) {
            const std::string parameters = model->studyContext.Field(*run.context, "launch_parameters");
            // The false turns parse exceptions off: broken or empty text gives a discarded value,
            // is_object fails, and the pid from the action rows stays. A pid that is a number
            // rather than a string is left aside in the same way.
            const auto json = nlohmann::json::parse(parameters, nullptr, false);
            if (json.is_object() && json.contains("pid") && json["pid"].is_string())
                run.participantId = json["pid"].get<std::string>();
        }
        // One above the last uid, so that a comparison with "less than" still includes the last
        // action: with a last uid of 57 this is 58. A run without actions gets 1.
        const std::int64_t pastLast = run.actions.empty() ? 1 : run.actions.back().uid + 1;
        LevelAttempt* level = nullptr;
        RecipeAttempt* recipe = nullptr;
        for (const Action& action : run.actions) {
            // Attempts are numbered from 1 by the current length of their list. A level restarted
            // by the player is therefore a new level attempt with a new number.
            if (action.eventId == "LEVEL_START") {
                run.levels.push_back({static_cast<int>(run.levels.size()) + 1, &action, {}, false});
                level = &run.levels.back();
                recipe = nullptr;
            } else if (action.eventId == "RECIPE_START") {
                if (recipe) recipe->endUid = action.uid;
                auto attempt = std::make_unique<RecipeAttempt>();
                attempt->number = static_cast<int>(run.recipes.size()) + 1;
                // 0 marks a recipe started before a level start. Such an attempt has rows in the
                // checks table but belongs to no level, so it adds nothing to the stars table.
                attempt->levelNumber = level ? level->number : 0;
                attempt->start = &action;
                attempt->endUid = pastLast;
                recipe = attempt.get();
                run.recipes.push_back(std::move(attempt));
            } else if (action.eventId == "GAME_END") {
                // Noted before the recipe test below, so a GAME_END counts even when no recipe is
                // under way.
                run.surveyClicked = true;
            }
            // Actions before a recipe start, or between a level start and its next recipe start,
            // belong to no attempt and set none of its flags.
            if (!recipe) continue;
            // A second LEAVE_KITCHEN does not replace the first, so the decision time of the
            // time-limit check is that of the first leave.
            if (action.eventId == "LEAVE_KITCHEN" && !recipe->leave) recipe->leave = &action;
            if (action.eventId == "GAME_TIMER_REACHES_ZERO" && !recipe->leave)
                recipe->timerReachedZero = true;
            if (action.eventId == "OBJECT_IN_HAND_DROPS_ON_FLOOR") recipe->breadDropped = true;
        }
        // Pointers into run.levels are taken only now that it no longer grows.
        for (auto& attempt : run.recipes)
            if (attempt->levelNumber > 0)
                run.levels[static_cast<std::size_t>(attempt->levelNumber - 1)].recipes.push_back(
                    attempt.get());

        // Taken in table order, which becomes the order of the decision lists and so settles which
        // decision is the last one.
        for (const auto& row : run.ifsaRows) {
            Decision decision;
            // A subtype that is not a number becomes 0. A decision filed under 0 has no effect,
            // because Outcome answers subtype 0 before it looks at the stored decisions.
            const int subtype = static_cast<int>(ToInteger(ifsa.Field(row, "subtype")).value_or(0));
            decision.linkedUid = ToInteger(ifsa.Field(row, "user_action_uid")).value_or(0);
            decision.correct = IsTrue(ifsa.Field(row, "correct_handling"));
            decision.clientTime = ifsa.Field(row, "client_time");
            decision.gameTime = ifsa.Field(row, "game_time");
            // Most rows point at the user action written for the event that decided them (uid + 1);
            // hands-before-starting and the thermometer point at the one before (uid). Hands before
            // starting is always decided by an event that writes its own action next; the thermometer
            // by its own done event, which writes none, or else by the leave-kitchen check.
            decision.decidingUid = decision.linkedUid;
            // For example, a hands-before-starting row stored with uid 12 was decided by action
            // 13.
            if (subtype == 11) decision.decidingUid = decision.linkedUid + 1;
            // A thermometer row stored with uid 30 counts as decided by action 31 if that one is
            // LEAVE_KITCHEN. With another action there, or none, the deciding uid stays 30.
            if (subtype == 61) {
                const auto next = std::find_if(run.actions.begin(), run.actions.end(), [&](const Action& a) {
                    return a.uid == decision.linkedUid + 1;
                });
                if (next != run.actions.end() && next->eventId == "LEAVE_KITCHEN")
                    decision.decidingUid = decision.linkedUid + 1;
            }
            for (auto& attempt : run.recipes)
                if (attempt->start->uid <= decision.decidingUid && decision.decidingUid < attempt->endUid) {
                    attempt->decisions[subtype].push_back(decision);
                    break;
                }
        }

        // The rows name no level's end. A level counts as completed when the kitchen of its last
        // recipe attempt was left and then the end scene showed the level's feedback (only the last
        // recipe of a level has it), or the run went on outside the level: another level, the level
        // selection or the survey link, all of which the end scene offers only after the last recipe.
        for (auto& attempt : run.levels) {
            // Without a recipe attempt, or with a last one whose kitchen was not left, the level
            // stays not completed whatever came after it.
            if (attempt.recipes.empty() || !attempt.recipes.back()->leave) continue;
            const RecipeAttempt& last = *attempt.recipes.back();
            const std::int64_t after = last.leave->uid;
            for (const std::int64_t uid : run.feedbackUids)
                attempt.completed = attempt.completed || (uid >= after && uid < last.endUid);
            // The second sign of completion, needed for levels without feedback. If the kitchen
            // was left at uid 50 and the next action is CLICK_LEVELS at 53, the level counts as
            // completed; if the run simply stops at 50, it does not.
            for (const Action& action : run.actions) {
                if (attempt.completed || action.uid <= after) continue;
                if (action.eventId == "RECIPE_START") break;
                if (action.eventId == "LEVEL_START" || action.eventId == "CLICK_LEVELS" ||
                    action.eventId == "GAME_END")
                    attempt.completed = true;
            }
        }
    }
}

// The names the constructor looks up. Keep the two in step: a table the constructor reads but this
// list omits might not be supplied, and it would then silently count as empty.
const std::vector<std::string>& TidyTableSet::SourceTables() {
    static const std::vector<std::string> names{"sessions",   "session_metric", "user_action",
                                                "ifsa_event", "feedback",       "study_context"};
    return names;
}

// The columns are matched to the cells in Write by position alone. Adding, removing or moving one
// here needs the same change in the matching emit call, or values end up under the wrong heading
// without an error.
const std::vector<TidyTable>& TidyTableSet::Descriptions() {
    // The leading columns shared by the three tables, in the order of runFields in Write.
    static const std::vector<TidyColumn> runColumns{
        {"session_id", "integer", "the run: its research session (sessions.id)"},
        {"participant_id", "text", "the launch parameter \"pid\" of the run, \"\" when none was given"},
        {"arm", "text",
         "the reminder strategy the run played under (study_context.reminder_strategy), \"unknown\" "
         "for a run without a study context row"},
    };
    // Takes both lists by value, so the shared columns are copied for a table and runColumns
    // itself stays unchanged for the next one.
    const auto with = [](std::vector<TidyColumn> first, std::vector<TidyColumn> rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    static const std::vector<TidyTable> descriptions{
        {"participants",
         "one row per run (research session) with who played, under which arm, and how far they got",
         with(runColumns,
              {
                  {"user_id", "integer",
                   "the account the rows name once the player consented (user_id of the run's first user "
                   "action that has one); empty when none"},
                  {"worker_id", "text",
                   "the panel worker id the rows name once the worker consented; empty when none"},
                  {"reminder_parameter", "text", "the launch parameter \"r\" as given, \"\" when absent"},
                  {"module_id", "integer", "the module played (study_context, else the first user action's)"},
                  {"module_index", "integer",
                   "the index of that module in the study content; empty when unknown"},
                  {"language", "text", "the language code in use at the start; empty when unknown"},
                  {"sign_in_type", "text",
                   "how the run signed in: account, anonymous, panel_worker, pid or none"},
                  {"device_id", "text",
                   "the device id of our own (32 hex digits) that links one device's runs"},
                  {"install_id", "text", "the installation id the research session was opened with"},
                  {"game_version", "text", "the game build's version; empty when unknown"},
                  {"device_model", "text", "the device model the session reported; empty when none"},
                  {"operating_system", "text", "the operating system the session reported; empty when none"},
                  {"session_opened_at", "datetime", "when the server opened the research session"},
                  {"started_at", "datetime", "client time of the run's first user action"},
                  {"ended_at", "datetime", "client time of the run's last user action"},
                  {"ended_game_time", "real", "game time (seconds) of the run's last user action"},
                  {"user_actions", "integer", "user action rows of the run"},
                  {"levels_started", "integer", "LEVEL_START actions of the run"},
                  {"levels_completed", "integer",
                   "level attempts completed: the kitchen of the last recipe attempt was left and then the "
                   "level's feedback was shown or the run went on to another level, the level selection or "
                   "the survey link (a level without feedback whose run stops on its last results is not "
                   "counted: the rows do not tell its last recipe from the others)"},
                  {"recipes_started", "integer", "RECIPE_START actions of the run (restarts count again)"},
                  {"recipes_completed", "integer", "recipe attempts whose kitchen was left (LEAVE_KITCHEN)"},
                  {"survey_clicked", "boolean", "the run pressed the survey link (its GAME_END action)"},
              })},
        {"checks",
         "one row per run x level attempt x recipe attempt x tracked check: the food-safety tracker's "
         "final decision, derived from ifsa_event and user_action as the game decides",
         with(runColumns,
              {
                  {"level_number", "integer",
                   "the level attempt within the run (1 for the first LEVEL_START, ...); 0 before any"},
                  {"recipe_number", "integer",
                   "the recipe attempt within the run (1 for the first RECIPE_START, ...)"},
                  {"recipe_id", "integer", "the recipe's id (user_action.recipe_id of its RECIPE_START)"},
                  {"recipe_start_uid", "integer", "uid of the recipe attempt's RECIPE_START action"},
                  {"check", "text", "the tracked check, by the tracker's name for it"},
                  {"type", "text",
                   "IfsaType name of the check; empty for finishedWithinTimeLimit, never reported"},
                  {"subtype", "integer", "the check's two-digit code; empty for finishedWithinTimeLimit"},
                  {"correct", "boolean",
                   "the check's final outcome (the last decision; the start value while undecided)"},
                  {"decided", "boolean", "the check was decided in this recipe attempt"},
                  {"decisions", "integer",
                   "how many times it was decided (three checks can be decided again; the last counts)"},
                  {"deciding_uid", "integer",
                   "uid of the user action whose handling made the final decision; empty when undecided"},
                  {"linked_uid", "integer",
                   "ifsa_event.user_action_uid as stored (uid + 1 for most checks, uid for 11 and 61); the "
                   "LEAVE_KITCHEN action for finishedWithinTimeLimit"},
                  {"decided_at", "datetime", "client time of the final decision; empty when undecided"},
                  {"decided_game_time", "real",
                   "game time (seconds) of the final decision; empty when undecided"},
              })},
        {"stars",
         "one row per run x level attempt x results row: the stars the end scene gives for the level's "
         "checks (every recipe attempt of the level attempt counts)",
         with(runColumns,
              {
                  {"level_number", "integer", "the level attempt within the run, as in checks"},
                  {"level_start_uid", "integer", "uid of the level attempt's LEVEL_START action"},
                  {"recipe_attempts", "integer", "recipe attempts in the level attempt"},
                  {"level_completed", "boolean", "as levels_completed in participants"},
                  {"star_row", "text", "the results row (the end scene's name for it)"},
                  {"earned", "integer", "stars earned: checks of the row's list that are correct"},
                  {"possible", "integer", "stars possible: checks in the row's list"},
                  {"completion", "real",
                   "the level's completion bar: correct checks / all checks of its recipe attempts (0 to 1)"},
              })},
    };
    return descriptions;
}

// Returns the number of data rows, without the header. An unknown name throws before anything is
// written, while a model without runs still gives a valid table of just its header.
std::int64_t TidyTableSet::Write(const std::string& name, CsvWriter& out) const {
    const auto& descriptions = Descriptions();
    const auto description = std::find_if(descriptions.begin(), descriptions.end(),
                                          [&](const TidyTable& d) { return d.name == name; });
    if (description == descriptions.end()) throw std::invalid_argument("no tidy table " + name);
    Fields header;
    for (const auto& column : description->columns) header.emplace_back(column.name);
    out.WriteRow(header);

    std::int64_t rows = 0;
    for (const auto& runPointer : model->runs) {
        const Run& run = *runPointer;
        // Built once per run and put in front of its rows by emit. An empty participant id stays
        // an empty text here and is not turned into an absent value.
        const Fields runFields{Text(run.sessionId), Text(run.participantId), Text(model->Arm(run))};
        const auto emit = [&](Fields rest) {
            Fields fields = runFields;
            fields.insert(fields.end(), rest.begin(), rest.end());
            out.WriteRow(fields);
            ++rows;
        };
        if (name == "participants") {
            const Action* first = run.actions.empty() ? nullptr : &run.actions.front();
            const Action* last = run.actions.empty() ? nullptr : &run.actions.back();
            std::string moduleId = model->ContextField(run, "module_id");
            // The fallback is the action with the lowest uid. When that one has no module id
            // either, the cell is absent, even if later actions name one.
            if (moduleId.empty() && first) moduleId = first->moduleId;
            // Counted from the same flag that the stars table shows as level_completed, so the two
            // tables cannot disagree.
            std::int64_t completedLevels = 0;
            for (const auto& level : run.levels) completedLevels += level.completed ? 1 : 0;
            std::int64_t completedRecipes = 0;
            for (const auto& recipe : run.recipes) completedRecipes += recipe->leave ? 1 : 0;
            emit({
                OrAbsent(run.userId),
                OrAbsent(run.workerId),
                Text(model->ContextField(run, "reminder_parameter")),
                OrAbsent(moduleId),
                OrAbsent(model->ContextField(run, "module_index")),
                OrAbsent(model->ContextField(run, "language")),
                OrAbsent(model->ContextField(run, "sign_in_type")),
                OrAbsent(model->ContextField(run, "device_id")),
                OrAbsent(run.installId),
                OrAbsent(model->ContextField(run, "game_version")),
                OrAbsent(run.deviceModel),
                OrAbsent(run.operatingSystem),
                IsoOf(run.createdAt),
                first ? IsoOf(first->clientTime) : std::nullopt,
                last ? IsoOf(last->clientTime) : std::nullopt,
                last ? OrAbsent(last->gameTime) : std::nullopt,
                Int(static_cast<std::int64_t>(run.actions.size())),
                Int(static_cast<std::int64_t>(run.levels.size())),
                Int(completedLevels),
                Int(static_cast<std::int64_t>(run.recipes.size())),
                Int(completedRecipes),
                Bool(run.surveyClicked),
            });
        } else if (name == "checks") {
            for (const auto& recipe : run.recipes)
                for (const auto& check : Checks()) {
                    // Decided or not, the fourteen checks give a row for a recipe attempt, so a
                    // run with 3 attempts has 42 rows here. Outcome is worked out anew at this
                    // point and is not stored in the model.
                    const CheckOutcome outcome = Outcome(check, *recipe);
                    emit({
                        Int(recipe->levelNumber),
                        Int(recipe->number),
                        OrAbsent(recipe->start->recipeId),
                        Int(recipe->start->uid),
                        Text(check.name),
                        Text(check.type),
                        check.subtype ? Int(check.subtype) : std::nullopt,
                        Bool(outcome.correct),
                        Bool(outcome.decided),
                        Int(outcome.decisions),
                        outcome.decidingUid ? Int(*outcome.decidingUid) : std::nullopt,
                        outcome.linkedUid ? Int(*outcome.linkedUid) : std::nullopt,
                        IsoOf(outcome.clientTime),
                        OrAbsent(outcome.gameTime),
                    });
                }
        } else {
            // This last branch serves the stars table. A further table listed in Descriptions
            // would also land here and get star rows, unless it is given a branch of its own.
            for (const auto& level : run.levels) {
                // A level without recipe attempts gets no rows. This also keeps the division below
                // from being zero by zero.
                if (level.recipes.empty()) continue;
                // Earned and possible stars by results row, summed over the level's recipe
                // attempts: two attempts double what is possible.
                std::map<std::string, std::pair<std::int64_t, std::int64_t>> stars;
                std::int64_t correct = 0, all = 0;
                for (const RecipeAttempt* recipe : level.recipes)
                    for (const auto& check : Checks()) {
                        const bool isCorrect = Outcome(check, *recipe).correct;
                        // Counted before the star list test, so the completion share covers more
                        // checks than the stars. Take one attempt without a clock or a drop, left
                        // with no stored decision: 9 of 14 checks are correct, but the results
                        // rows together show 7 of 12.
                        correct += isCorrect ? 1 : 0;
                        ++all;
                        if (!InStarList(check, *recipe)) continue;
                        // Looking up a new key creates a pair of zeros, so the first check of a
                        // results row needs no setup.
                        auto& [earned, possible] = stars[check.stars];
                        earned += isCorrect ? 1 : 0;
                        ++possible;
                    }
                char completion[32];
                // Seventeen significant digits let a reader recover exactly the same double. The
                // result fits the 32 characters, as the share lies between 0 and 1.
                std::snprintf(completion, sizeof completion, "%.17g",
                              static_cast<double>(correct) / static_cast<double>(all));
                // Nine rows per level attempt, with the level's own values repeated in them. For a
                // level without a clock the time-limit row is not in the map, and looking it up
                // adds it with 0 and 0.
                for (const auto& row : StarRows())
                    emit({
                        Int(level.number),
                        Int(level.start->uid),
                        Int(static_cast<std::int64_t>(level.recipes.size())),
                        Bool(level.completed),
                        Text(row),
                        Int(stars[row].first),
                        Int(stars[row].second),
                        Text(completion),
                    });
            }
        }
    }
    return rows;
}

}  // namespace platform_server
