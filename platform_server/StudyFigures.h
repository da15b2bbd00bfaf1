#pragma once
// What the study dashboard shows, read through the store interface (so it works on SQLite and
// PostgreSQL alike): one entry per run (research session) with its arm, module and how far it got,
// and the final decision of every important food-safety check per run and recipe.
//
// The arm is the run's study_context.reminder_strategy, "unknown" for a run without that row. A
// check row names the user action it belongs to (ifsa_event.user_action_uid, a uid of the run's
// user_action rows); its recipe is that of the latest user action at or before it.
#include "platform_server/PlatformStore.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform_server {

struct StudyRun {
    std::int64_t sessionId = 0;
    std::string startedAt;  // the session's creation, UTC
    std::string pid;        // the participant id the run was launched with, "" for none
    std::string arm = "unknown";
    std::string module;      // "" when no row names it
    std::string signInType;  // from the study context, "" without one
    bool signedIn = false;
    bool consented = false;
    int levelsStarted = 0;
    int levelsFinished = 0;
    bool surveyClicked = false;
    std::int64_t rows = 0;  // user actions
    std::optional<std::int64_t> userId;
    std::optional<std::string> workerId;
    std::vector<std::int64_t> recipes;  // in the order played
};

struct CheckDecision {
    std::int64_t sessionId = 0;
    std::int64_t recipeId = 0;
    int subtype = 0;  // the check's two-digit code; its tens digit is its star row
    bool correct = false;
    std::int64_t userActionUid = 0;
    std::int64_t rowId = 0;  // the ifsa_event row that decided it last
};

class StudyFigures {
public:
    struct Check {
        int subtype;
        const char* label;
    };
    struct StarRow {
        int group;  // the tens digit of its checks' subtypes
        const char* label;
    };
    // The thirteen checks with a row of their own, in the order the results screen lists them.
    static const std::vector<Check>& Checks();
    static const std::vector<StarRow>& StarRows();
    static std::string CheckLabel(int subtype);

    // Every run of the database.
    static StudyFigures Read(PlatformStore& store);
    // One run only; no run when the session has none.
    static StudyFigures ReadSession(PlatformStore& store, std::int64_t sessionId);

    std::vector<StudyRun> runs;            // by session id
    std::vector<CheckDecision> decisions;  // final ones, by session, recipe and check
    std::vector<std::string> arms;         // every arm seen, sorted
};

}  // namespace platform_server
