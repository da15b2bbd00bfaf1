/*
 * Turns a running game into a record of what was played, then renders that record as JSON and as
 * terminal text. Observation polls: it compares the tracker's first check with the one seen last,
 * and a changed pointer marks a new recipe, which is filed under the current level or under a new
 * one. ToJson reads the stored checks and lists at the time it is called and adds process-wide
 * counts of rows and sounds. ToText works from that JSON alone and needs no live objects. The two
 * tables of member pointers tie the parts together, since recording and output pair their entries
 * by index.
 */
#include "app/PlaySummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameStartup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/results/EndSceneCanvas.h"
#include "research_client/DataManager.h"
#include "research_client/TrelisOutboxSender.h"

namespace velmora {
namespace {

using Game::Scripts::V2::EndSceneCanvas;
using Game::Scripts::V2::IFSAManager;
using Game::Scripts::V2::LevelManager;
using Json = nlohmann::ordered_json;

// Pairs an output key with a pointer to a tracker member, so one table serves both to read the
// check from whichever tracker is live and to name it in the JSON. The key is a plain string that
// the compiler does not compare with the member, so keep the two in step by hand.
struct CheckMember {
    const char* name;
    IFSAManager::IfsaPtr IFSAManager::*check;
};

// The tracker's own order of the checks.
constexpr CheckMember kChecks[] = {
    {"washHandsBeforeStartingToCook", &IFSAManager::washHandsBeforeStartingToCook},
    {"rinseVegetable", &IFSAManager::rinseVegetable},
    {"washHandsAfterRawMeatHandled", &IFSAManager::washHandsAfterRawMeatHandled},
    {"washHandsAfterUnwashedVegetable", &IFSAManager::washHandsAfterUnwashedVegetable},
    {"washKnifeWithDetergentAfterMeatHandled", &IFSAManager::washKnifeWithDetergentAfterMeatHandled},
    {"washKnifeWithDetergentAfterVegetableHandled",
     &IFSAManager::washKnifeWithDetergentAfterVegetableHandled},
    {"washCuttingBoardWithDetergentAfterMeatHandled",
     &IFSAManager::washCuttingBoardWithDetergentAfterMeatHandled},
    {"washCuttingBoardWithDetergentAfterVegetableHandled",
     &IFSAManager::washCuttingBoardWithDetergentAfterVegetableHandled},
    {"cleanWorktopAfterMeatHandled", &IFSAManager::cleanWorktopAfterMeatHandled},
    {"cleanWorktopAfterVegetableHandled", &IFSAManager::cleanWorktopAfterVegetableHandled},
    {"checkDonenessWithThermometer", &IFSAManager::checkDonenessWithThermometer},
    {"doNotRinseRawPoultryOrMeat", &IFSAManager::doNotRinseRawPoultryOrMeat},
    {"throwOutDroppedBread", &IFSAManager::throwOutDroppedBread},
    {"finishedWithinTimeLimit", &IFSAManager::finishedWithinTimeLimit},
};

// Same idea as CheckMember, but the member is a whole list of checks, from which the earned and
// possible stars of one row are counted.
struct StarRow {
    const char* name;
    IFSAManager::IfsaList IFSAManager::*list;
};

// Level::rows is filled by walking this table and ToJson names each entry by the same index, so
// the order here is also the order of the "stars" object. Several keys differ from the member they
// read; change a key only together with whatever reads the JSON.
constexpr StarRow kStarRows[] = {
    {"washHandsBeforeCookingStars", &IFSAManager::WashHandsIfsaList},
    {"rinseVegetablesBeforePreparing", &IFSAManager::RinseVegetableIfsaList},
    {"washHandsWithSoapAfterHandlingFoodStars", &IFSAManager::WashHandsWithSoapAfterHandlingFoodList},
    {"washFoodPreparationToolAfterApplyingToFoodStars",
     &IFSAManager::WashFoodPreparationToolAfterApplyingToFoodList},
    {"cleanWorkshopStars", &IFSAManager::CleanWorkTopList},
    {"cookMeatAndPoultryThroughStars", &IFSAManager::CookMeatAndPoultryThroughList},
    {"doNotRinseRawMeatStars", &IFSAManager::doNotRinseRawMeatsList},
    {"doNotConsumeDroppedItemsOrRinseBeforeConsume",
     &IFSAManager::doNotConsumeDroppedItemsOrRinseBeforeConsumeList},
    {"finishedWithinTimeLimitStars", &IFSAManager::finishedWithinTimeLimitsList},
};

// Used in two ways: as the length of Recipe::checks, and in Observe() as the largest size the
// tracker's full list can have while it still counts as a level's first recipe.
constexpr std::size_t kCheckCount = std::size(kChecks);
constexpr const char* kKitchenScene = velmora::GameStartup::kKitchenScene;

// A member of a summary object, or an empty value when it has none.
const Json& Member(const Json& object, const char* key) {
    // Static because a reference to it is returned. A null JSON value iterates as empty, so
    // callers can loop over a missing member without testing for it first.
    static const Json none;
    auto found = object.find(key);
    return found == object.end() ? none : *found;
}

}  // namespace

const std::vector<std::string>& PlaySummary::CheckNames() {
    // Built by the lambda on the first call and kept for the life of the process, so the returned
    // reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& c : kChecks) out.emplace_back(c.name);
        return out;
    }();
    return names;
}

const std::vector<std::string>& PlaySummary::StarRowNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& r : kStarRows) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

void PlaySummary::ObserveResultsPage() {
    const EndSceneCanvas* canvas = engine::FindFirstObjectByType<EndSceneCanvas>();
    // Without a canvas the earlier name is kept, so the page reached is still known after the
    // results scene has gone.
    if (!canvas) return;
    // The pages in reverse order: the continue screen and the feedback pages lie on a holder
    // that stays shown, so the furthest page shown is the current one.
    for (const auto* page : {&canvas->ContinueScreen, &canvas->OtherScreen, &canvas->AfterHandlingFoodScreen,
                             &canvas->HandlingFoodScreen, &canvas->PlateScreen}) {
        const engine::SceneObject* object = page->Get();
        // A page counts only when it and all its parents are active; the first match in this
        // reversed order wins and ends the search.
        if (object && object->activeInHierarchy()) {
            resultsPage_ = object->name();
            return;
        }
    }
}

void PlaySummary::Observe() {
    ObserveResultsPage();
    // Looked up without creating one: outside a game there is no tracker to report on.
    IFSAManager* tracker = tracker_.Get();
    // Search the scene only when the stored reference yields nothing, either before the first
    // tracker appears or after the old one has gone.
    if (!tracker) {
        tracker = engine::FindFirstObjectByType<IFSAManager>();
        if (!tracker) return;
        tracker_ = tracker;
    }
    const auto& first = tracker->washHandsBeforeStartingToCook;
    // The same pointer means the same recipe, so most calls end here. A recorded recipe shares
    // ownership of its checks, which keeps that first check alive and stops a later one from
    // getting the same address.
    if (!first || first.get() == lastFirstCheck_) return;
    // Remembered before the scene test below, so checks first seen outside the kitchen are
    // dismissed for good and are not recorded later when the kitchen scene loads.
    lastFirstCheck_ = first.get();
    // Checks made outside a kitchen (the tracker's first ones, before any recipe) are no recipe.
    if (!engine::SceneManager::GetSceneByName(kKitchenScene)) return;

    // The lists were emptied for this level (its first recipe, or a restart of it): a new entry.
    if (levels_.empty() || tracker->AllIfsas.size() <= kCheckCount) {
        Level level;
        // If no manager or no selected level is found, the entry is still made, with an empty name
        // and index -1.
        if (auto* manager = engine::FindFirstObjectByType<LevelManager>();
            manager && manager->CurrentlySelectedLevel) {
            level.name = manager->CurrentlySelectedLevel->name;
            level.levelIndex = manager->CurrentlySelectedLevel->levelIndex;
        }
        levels_.push_back(std::move(level));
    }
    // Taken after the push_back above, which may move the whole vector and would leave an earlier
    // reference dangling.
    Level& level = levels_.back();
    Recipe recipe;
    recipe.id = tracker->currentRecipe.id;
    if (auto* manager = engine::FindFirstObjectByType<LevelManager>())
        recipe.index = manager->currentlySelectedRecipe;
    // Copies the shared pointers, not the values: a check decided later in the recipe shows its
    // new state here without another call. An unset check is stored as null, which keeps the
    // indexes in line with kChecks.
    for (const auto& c : kChecks) recipe.checks.push_back(tracker->*(c.check));
    level.recipes.push_back(std::move(recipe));
    // Replaced rather than appended to, because the tracker's lists already hold the level's
    // earlier recipes. Appending would also break the match between rows and kStarRows.
    level.rows.clear();
    for (const auto& r : kStarRows) level.rows.push_back(tracker->*(r.list));
    level.all = tracker->AllIfsas;
}

std::vector<PlaySummary::RowCount> PlaySummary::RowCounts() {
    std::vector<RowCount> out;
    for (const auto& [table, tally] : Orv::DataCollection::DataManager::RowTallies())
        out.push_back({table, tally.saved, tally.confirmed});
    return out;
}

long PlaySummary::PendingRows() {
    return static_cast<long>(Orv::DataCollection::TrelisOutboxSender::Current()->PendingRows());
}

// `run` is taken by value and extended, so the caller's keys come first in the ordered output. A
// key of the same name as one set below, such as "levels", would be overwritten.
Json PlaySummary::ToJson(Json run) const {
    Json summary = std::move(run);
    Json levels = Json::array();
    for (const Level& level : levels_) {
        Json recipes = Json::array();
        for (const Recipe& recipe : level.recipes) {
            Json checks = Json::object();
            for (std::size_t i = 0; i < kCheckCount; ++i) {
                // Safe to index up to kCheckCount because Observe() stores exactly one entry per
                // row of kChecks, nulls included.
                const auto& check = recipe.checks[i];
                checks[kChecks[i].name] =
                    check ? Json{{"Correct", check->Correct}, {"decided", check->Checked()}} : Json(nullptr);
            }
            recipes.push_back(
                Json{{"recipe", recipe.id}, {"index", recipe.index}, {"checks", std::move(checks)}});
        }
        Json stars = Json::object();
        for (std::size_t i = 0; i < level.rows.size(); ++i)
            stars[kStarRows[i].name] = Json{{"earned", EndSceneCanvas::Completed(level.rows[i])},
                                            {"possible", EndSceneCanvas::Total(level.rows[i])}};
        // As the results screen: the share of the level's checks done right.
        const int total = EndSceneCanvas::Total(level.all);
        // A level with 21 of 28 done gives 0.75. An empty list gives 0.0, since 0/0 would be NaN,
        // which JSON cannot hold.
        const double completion = total == 0 ? 0.0
                                             : static_cast<double>(EndSceneCanvas::Completed(level.all)) /
                                                   static_cast<double>(total);
        levels.push_back(Json{{"level", level.name},
                              {"levelIndex", level.levelIndex},
                              {"recipes", std::move(recipes)},
                              {"stars", std::move(stars)},
                              {"completion", completion}});
    }
    summary["levels"] = std::move(levels);
    // Null rather than an empty string when no results page was seen; ToText prints the page line
    // only for a string.
    summary["resultsPage"] = resultsPage_.empty() ? Json(nullptr) : Json(resultsPage_);

    Json rows = Json::object();
    long saved = 0, confirmed = 0;
    // Totals are summed from the same snapshot that fills the table, so they agree with the rows
    // listed beside them.
    for (const RowCount& count : RowCounts()) {
        rows[count.table] = Json{{"saved", count.saved}, {"confirmed", count.confirmed}};
        saved += count.saved;
        confirmed += count.confirmed;
    }
    summary["rows"] = std::move(rows);
    summary["rowsSaved"] = saved;
    summary["rowsConfirmed"] = confirmed;
    summary["rowsPending"] = PendingRows();

    // What was heard, in order: the clip, the source it played on, and its volume and pitch.
    Json sounds = Json::array();
    // Times are rounded to three decimals: 1.23456 becomes 1.235.
    for (const auto& p : engine::AudioEngine::Played())
        sounds.push_back(Json{{"time", std::round(p.time * 1000.0) / 1000.0},
                              {"clip", p.clip},
                              {"source", p.source},
                              {"volume", p.volume},
                              {"pitch", p.pitch}});
    summary["sounds"] = std::move(sounds);
    return summary;
}

std::string PlaySummary::ToText(const Json& summary) {
    std::string out;
    // Reused for each formatted line. snprintf stops at 255 characters plus the terminator, so a
    // very long level name is cut instead of overrunning the buffer.
    char line[256];
    for (const auto& level : Member(summary, "levels")) {
        // The cast drops the fraction, so 0.999 prints as 99% and an almost complete level does
        // not read as complete.
        std::snprintf(line, sizeof line, "%s: completion %d%%\n",
                      level.value("level", std::string("?")).c_str(),
                      static_cast<int>(level.value("completion", 0.0) * 100.0));
        out += line;
        for (const auto& recipe : Member(level, "recipes")) {
            int right = 0, decided = 0, total = 0;
            for (const auto& [name, check] : Member(recipe, "checks").items()) {
                // A check the recipe did not have is left out of the total as well, so it counts
                // neither for nor against the player.
                if (check.is_null()) continue;
                ++total;
                // Correct alone is not enough: a check that is still undecided may already carry
                // the value true. Of 14 checks with 10 decided and 8 of those correct, the line
                // reads "8 of 14 checks done right (10 decided)".
                right += check.value("Correct", false) && check.value("decided", false) ? 1 : 0;
                decided += check.value("decided", false) ? 1 : 0;
            }
            std::snprintf(line, sizeof line, "  recipe %d: %d of %d checks done right (%d decided)\n",
                          recipe.value("recipe", 0), right, total, decided);
            out += line;
        }
        std::string stars;
        // Rows with no possible stars are skipped, so the n-th figure printed is not necessarily
        // the n-th row of kStarRows.
        for (const auto& [name, row] : Member(level, "stars").items())
            if (row.value("possible", 0) > 0)
                stars += " " + std::to_string(row.value("earned", 0)) + "/" +
                         std::to_string(row.value("possible", 0));
        out += "  stars per row:" + stars + "\n";
    }
    if (const Json& page = Member(summary, "resultsPage"); page.is_string())
        out += "Results page reached: " + page.get<std::string>() + "\n";
    out += "Research rows (saved / confirmed by the server):\n";
    for (const auto& [table, count] : Member(summary, "rows").items()) {
        std::snprintf(line, sizeof line, "  %-18s %5ld / %ld\n", table.c_str(), count.value("saved", 0L),
                      count.value("confirmed", 0L));
        out += line;
    }
    std::snprintf(line, sizeof line, "  %-18s %5ld / %ld (still pending: %ld)\n", "all tables",
                  summary.value("rowsSaved", 0L), summary.value("rowsConfirmed", 0L),
                  summary.value("rowsPending", 0L));
    out += line;
    const Json& sounds = Member(summary, "sounds");
    if (sounds.is_array() && !sounds.empty()) {
        // Each clip once, in the order first heard, with how often it played.
        std::vector<std::pair<std::string, int>> counts;
        // A linear search over a vector keeps the order of first hearing, which a sorted map would
        // lose. The clips a, b, a print as "a x2 b" after a total of 3.
        for (const auto& sound : sounds) {
            const std::string clip = sound.value("clip", std::string("?"));
            auto it =
                std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == clip; });
            if (it == counts.end())
                counts.emplace_back(clip, 1);
            else
                ++it->second;
        }
        out += "Sounds played (" + std::to_string(sounds.size()) + "):";
        for (const auto& c : counts)
            out += " " + c.first + (c.second > 1 ? " x" + std::to_string(c.second) : "");
        out += "\n";
    }
    return out;
}

}  // namespace velmora
