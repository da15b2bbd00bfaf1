#pragma once
// The play's decisions as they are made: each food-safety check of each recipe once it is
// decided (right or wrong), and a level's stars whenever they change. Noted into the run's input
// trace ("no" items), so that a replay under other content can set its own decisions next to the
// recorded ones, and kept as a timeline for a replay video's overlay.
//
//   d LEVEL RECIPE CHECK 1|0        check CHECK of recipe RECIPE (its id) in the LEVEL-th level played
//   s LEVEL ROW EARNED POSSIBLE     the results row ROW of that level
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "app/PlaySummary.h"

namespace velmora {

class DecisionNotes {
public:
    struct Note {
        long frame = 0;
        std::string text;
    };

    DecisionNotes() = default;
    ~DecisionNotes();
    DecisionNotes(const DecisionNotes&) = delete;
    DecisionNotes& operator=(const DecisionNotes&) = delete;

    // Observes the play from the next frame on; `toTrace` also notes into the recording trace.
    void Start(bool toTrace);
    const std::vector<Note>& notes() const { return notes_; }

    // The last value of each decision ("1/701/rinseVegetable" -> "right", "1/stars/Hands" -> "3/4").
    static std::map<std::string, std::string> Fold(const std::vector<std::string>& notes);
    // Old against new, every decision either side has: {"decision", "recorded", "replayed", "differs"}.
    static nlohmann::ordered_json Compare(const std::map<std::string, std::string>& recorded,
                                          const std::map<std::string, std::string>& replayed);
    // A few lines for a terminal: the differences and their count.
    static std::string ToText(const nlohmann::ordered_json& comparison);

private:
    void Observe();
    void Add(const std::string& text);

    PlaySummary summary_;
    std::map<std::string, std::string> current_;
    std::vector<Note> notes_;
    bool toTrace_ = false;
    int callback_ = 0;
};

}  // namespace velmora
