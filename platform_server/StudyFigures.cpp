/*
 * Gathers the study's figures from five tables into one StudyFigures. Build does the work for both
 * Read and ReadSession, which differ only in the session filter. The order of its steps matters:
 * rows of `sessions` create the runs, and the later tables only add to runs that exist. User
 * actions come before consents, which match on the user and worker ids found there, and before
 * checks, which take their recipe from them.
 */
#include "platform_server/StudyFigures.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

namespace platform_server {

namespace {

// A table read whole or for one session, with its cells found by column name. A table the
// database lacks (a study context from an older game) reads as empty.
class Rows {
public:
    // `selection` is a copy, so setting its columns leaves the caller's untouched and one
    // selection can serve several tables.
    Rows(PlatformStore& store, const std::string& table, RowSelection selection,
         std::vector<std::string> columns) {
        // Only the columns used: a study's user_action table runs to many rows.
        selection.columns = std::move(columns);
        try {
            rows = store.ReadRows(table, selection);
        } catch (const UnknownTableError&) {
        }
    }
    std::size_t Size() const { return rows.rows.size(); }
    // No value means a NULL or a column that was not read. `row` must be below Size(); it is not
    // checked.
    std::optional<std::string> Cell(std::size_t row, const std::string& column) const {
        const auto found = std::find(rows.columns.begin(), rows.columns.end(), column);
        if (found == rows.columns.end()) return std::nullopt;
        return rows.rows[row][static_cast<std::size_t>(found - rows.columns.begin())];
    }
    std::string Text(std::size_t row, const std::string& column) const {
        return Cell(row, column).value_or("");
    }
    // The whole text has to be a number: "12" gives 12, while "12a", "" and a value too large for
    // the type give nothing.
    std::optional<std::int64_t> Integer(std::size_t row, const std::string& column) const {
        const auto text = Cell(row, column);
        if (!text || text->empty()) return std::nullopt;
        try {
            std::size_t used = 0;
            const std::int64_t value = std::stoll(*text, &used);
            if (used == text->size()) return value;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }
    // Databases write a true value differently: "1" from an integer column, "t" as PostgreSQL
    // prints a boolean. Everything else, NULL included, is false.
    bool True(std::size_t row, const std::string& column) const {
        const std::string text = Text(row, column);
        return text == "1" || text == "t" || text == "true";
    }

private:
    TableRows rows;
};

StudyFigures Build(PlatformStore& store, const std::optional<std::int64_t>& only) {
    RowSelection selection;
    selection.sessionId = only;
    StudyFigures figures;
    // Keyed by session id, which gives figures.runs its order at the end.
    std::map<std::int64_t, StudyRun> runs;

    // Read without the session selection and filtered in the loop, as this table names the session
    // `id` and not `session_id`.
    const Rows sessions(store, "sessions", {}, {"id", "created_at", "user_id"});
    for (std::size_t i = 0; i < sessions.Size(); ++i) {
        const auto id = sessions.Integer(i, "id");
        if (!id || (only && *id != *only)) continue;
        StudyRun& run = runs[*id];
        run.sessionId = *id;
        run.startedAt = sessions.Text(i, "created_at");
        run.userId = sessions.Integer(i, "user_id");
    }
    // Gives nullptr for a row whose session is missing or has no run, and callers skip it. The
    // pointers stay good because a std::map does not move its entries.
    const auto runOf = [&](const Rows& rows, std::size_t i) -> StudyRun* {
        const auto id = rows.Integer(i, "session_id");
        const auto found = id ? runs.find(*id) : runs.end();
        return found == runs.end() ? nullptr : &found->second;
    };

    const Rows context(store, "study_context", selection,
                       {"session_id", "reminder_strategy", "module_id", "sign_in_type"});
    // With several context rows for a session the last one decides module and sign-in type, but an
    // empty strategy does not overwrite the arm.
    for (std::size_t i = 0; i < context.Size(); ++i) {
        StudyRun* run = runOf(context, i);
        if (!run) continue;
        if (const std::string arm = context.Text(i, "reminder_strategy"); !arm.empty()) run->arm = arm;
        run->module = context.Text(i, "module_id");
        run->signInType = context.Text(i, "sign_in_type");
        if (!run->signInType.empty() && run->signInType != "none") run->signedIn = true;
    }

    // Per run: user action uid -> recipe, to give each check its recipe.
    std::map<std::int64_t, std::map<std::int64_t, std::int64_t>> recipeAt;
    const Rows actions(
        store, "user_action", selection,
        {"session_id", "uid", "event_id", "recipe_id", "module_id", "pid", "user_id", "worker_id"});
    // For participant, module, user and worker the first value found stays, so a module from the
    // study context goes before one from the actions.
    for (std::size_t i = 0; i < actions.Size(); ++i) {
        StudyRun* run = runOf(actions, i);
        if (!run) continue;
        ++run->rows;
        const std::string event = actions.Text(i, "event_id");
        const std::int64_t recipe = actions.Integer(i, "recipe_id").value_or(0);
        if (run->pid.empty()) run->pid = actions.Text(i, "pid");
        if (run->module.empty()) run->module = actions.Text(i, "module_id");
        if (const auto user = actions.Integer(i, "user_id"); user && !run->userId) run->userId = user;
        if (const auto worker = actions.Cell(i, "worker_id"); worker && !worker->empty() && !run->workerId)
            run->workerId = worker;
        if (event == "LEVEL_START") ++run->levelsStarted;
        if (event == "LEVEL_END") ++run->levelsFinished;
        if (event == "CLICK_LINK_TO_VELMORA") run->surveyClicked = true;
        // Recipes are listed at their first appearance: actions with recipes 5, 7, 5 give 5, 7. 0
        // stands for no recipe and is left out.
        if (recipe != 0 && std::find(run->recipes.begin(), run->recipes.end(), recipe) == run->recipes.end())
            run->recipes.push_back(recipe);
        // Recipe 0 is stored here too, so a check after an action without a recipe gets 0 and not
        // the recipe before it.
        if (const auto uid = actions.Integer(i, "uid")) recipeAt[run->sessionId][*uid] = recipe;
    }
    // Done after both tables are read, since the ids can come from a session or from one of its
    // actions.
    for (auto& [id, run] : runs)
        if (run.userId || run.workerId) run.signedIn = true;

    // Consent belongs to a person, not to a session, so the table is read whole and marks every
    // run of that user or worker.
    const Rows consents(store, "consent_records", {}, {"user_id", "worker_id", "required_checked"});
    for (std::size_t i = 0; i < consents.Size(); ++i) {
        if (!consents.True(i, "required_checked")) continue;
        const auto user = consents.Integer(i, "user_id");
        const auto worker = consents.Cell(i, "worker_id");
        // The tests for a present id are needed: two empty optionals compare equal, so without
        // them a record with no user would mark each run with no user.
        for (auto& [id, run] : runs)
            if ((user && run.userId == user) || (worker && !worker->empty() && run.workerId == worker))
                run.consented = true;
    }

    // The key keeps one decision per session, recipe and subtype, and its order becomes that of
    // figures.decisions.
    std::map<std::tuple<std::int64_t, std::int64_t, int>, CheckDecision> finals;
    const Rows checks(store, "ifsa_event", selection,
                      {"id", "session_id", "subtype", "correct_handling", "user_action_uid"});
    for (std::size_t i = 0; i < checks.Size(); ++i) {
        const StudyRun* run = runOf(checks, i);
        if (!run) continue;
        CheckDecision decision;
        decision.sessionId = run->sessionId;
        decision.subtype = static_cast<int>(checks.Integer(i, "subtype").value_or(0));
        decision.correct = checks.True(i, "correct_handling");
        decision.userActionUid = checks.Integer(i, "user_action_uid").value_or(0);
        decision.rowId = checks.Integer(i, "id").value_or(0);
        const auto& uids = recipeAt[run->sessionId];
        // upper_bound finds the first uid after the check's, so the entry before it is the latest
        // at or before. With uid 10 for recipe 3 and uid 20 for recipe 4, a check at 15 gets 3 and
        // one at 20 gets 4. At 9 nothing comes before, and the recipe stays 0.
        auto at = uids.upper_bound(decision.userActionUid);
        if (at != uids.begin()) decision.recipeId = std::prev(at)->second;
        // Rows come in stored order: a later decision of the same check replaces an earlier one.
        finals[{decision.sessionId, decision.recipeId, decision.subtype}] = decision;
    }
    std::set<std::string> arms;
    for (auto& [id, run] : runs) {
        // The arm must be copied before the run is moved away on the next line.
        arms.insert(run.arm);
        figures.runs.push_back(std::move(run));
    }
    for (auto& [key, decision] : finals) figures.decisions.push_back(decision);
    figures.arms.assign(arms.begin(), arms.end());
    return figures;
}

}  // namespace

// Built once and kept for the life of the program, so the reference stays valid. The order is for
// display and not by number: 71 comes second and 44 before 43.
const std::vector<StudyFigures::Check>& StudyFigures::Checks() {
    static const std::vector<Check> checks = {
        {11, "Wash hands before cooking"},
        {71, "Do not rinse raw poultry or meat"},
        {21, "Rinse vegetables"},
        {81, "Throw out dropped food"},
        {31, "Wash hands after raw meat"},
        {32, "Wash hands after unwashed vegetables"},
        {41, "Wash knife after meat"},
        {42, "Wash knife after vegetables"},
        {44, "Wash cutting board after vegetables"},
        {43, "Wash cutting board after meat"},
        {51, "Clean worktop after meat"},
        {52, "Clean worktop after vegetables"},
        {61, "Check doneness with a thermometer"},
    };
    return checks;
}

// Each group equals the tens digit of at least one entry of Checks(); the star table relies on
// this to find a row's checks.
const std::vector<StudyFigures::StarRow>& StudyFigures::StarRows() {
    static const std::vector<StarRow> rows = {
        {1, "Wash hands before cooking"},
        {2, "Rinse vegetables before preparing"},
        {3, "Wash hands after handling food"},
        {4, "Wash tools after use"},
        {5, "Clean the worktop"},
        {6, "Cook meat and poultry through"},
        {7, "Do not rinse raw meat"},
        {8, "Do not eat dropped food"},
    };
    return rows;
}

// A subtype missing from the list still gets a name: 99 becomes "check 99".
std::string StudyFigures::CheckLabel(int subtype) {
    for (const Check& check : Checks())
        if (check.subtype == subtype) return check.label;
    return "check " + std::to_string(subtype);
}

StudyFigures StudyFigures::Read(PlatformStore& store) {
    return Build(store, std::nullopt);
}

// For an unknown session the runs, decisions and arms all stay empty, since rows without a run are
// skipped.
StudyFigures StudyFigures::ReadSession(PlatformStore& store, std::int64_t sessionId) {
    return Build(store, sessionId);
}

}  // namespace platform_server
