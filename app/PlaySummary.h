#pragma once
// What a scripted run did, as a QA tool and a researcher want to check it:
//
//   - per level played and per recipe, each of the fourteen food-safety checks: `Correct` and
//     whether it was decided;
//   - per level, the stars of each results row (earned and possible) and the completion value,
//     computed from the tracker's lists the way the results screen computes them;
//   - per research table, the rows the game saved and the rows the service confirmed, and what is
//     still pending in the outbox;
//   - the last results page that was shown (how far through the results the run got).
//
// Observe() runs once a frame: it notices each new recipe (the tracker makes its checks anew) and
// keeps the checks, which it shares with the tracker, so their values stay current. A restarted
// first recipe empties the tracker's lists and so starts a new level entry, as on the results screen.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "kitchen/tracker/IFSAManager.h"

namespace velmora {

class PlaySummary {
public:
    struct Recipe {
        int id = 0;
        int index = 0;
        // The fourteen checks, in the order of kCheckNames.
        std::vector<std::shared_ptr<Game::Scripts::V2::Ifsa>> checks;
    };
    struct Level {
        std::string name;
        int levelIndex = -1;
        std::vector<Recipe> recipes;
        // Copies of the tracker's lists as of the level's last recipe (they only grow at a recipe start).
        std::vector<Game::Scripts::V2::IFSAManager::IfsaList> rows;
        Game::Scripts::V2::IFSAManager::IfsaList all;
    };
    struct RowCount {
        std::string table;
        long saved = 0;
        long confirmed = 0;
    };

    static const std::vector<std::string>& CheckNames();
    // The results screen's nine rows, in its order.
    static const std::vector<std::string>& StarRowNames();

    void Observe();

    const std::vector<Level>& levels() const { return levels_; }
    // The name of the results page last shown ("PlateScreen", ..., "ContinueScreen"); empty before
    // the results scene opened.
    const std::string& resultsPage() const { return resultsPage_; }

    // The data manager's counts of this process.
    static std::vector<RowCount> RowCounts();
    // Rows still waiting in the current user's outbox (this run's and earlier runs').
    static long PendingRows();

    // The whole summary; `run` holds what the runner adds (script, steps, result).
    nlohmann::ordered_json ToJson(nlohmann::ordered_json run) const;
    // A few lines for a terminal.
    static std::string ToText(const nlohmann::ordered_json& summary);

private:
    void ObserveResultsPage();

    engine::Ref<Game::Scripts::V2::IFSAManager> tracker_;
    std::string resultsPage_;
    const Game::Scripts::V2::Ifsa* lastFirstCheck_ = nullptr;
    std::vector<Level> levels_;
};

}  // namespace velmora
