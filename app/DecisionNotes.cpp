/*
 * Turns the state of play into short text notes, and compares two sets of such notes. Once a frame
 * Observe refreshes the summary and calls Add for each check or star row whose value differs from
 * the one in current_. Add keeps the note with its frame number and can copy it to the trace. Fold
 * reads note texts back into the same keys that current_ uses, Compare sets two folded maps side
 * by side, and ToText prints the differences. A change to the note format in Observe must be
 * matched in Fold.
 */
#include "app/DecisionNotes.h"

#include <set>
#include <sstream>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/replay/TraceRecorder.h"
#include "kitchen/results/EndSceneCanvas.h"

namespace velmora {

using Game::Scripts::V2::EndSceneCanvas;

DecisionNotes::~DecisionNotes() {
    if (callback_) engine::FrameLoop::Remove(callback_);
}

// Call it once per object: callback_ holds a single id, which is all the destructor can remove.
void DecisionNotes::Start(bool toTrace) {
    toTrace_ = toTrace;
    // Last in the frame: what the frame decided is complete.
    callback_ = engine::FrameLoop::Add(
        engine::FramePhase::Cleanup, [this] { Observe(); }, 900);
}

void DecisionNotes::Add(const std::string& text) {
    notes_.push_back(Note{engine::Time::frameCount(), text});
    if (toTrace_) engine::TraceRecorder::Note(text);
}

void DecisionNotes::Observe() {
    summary_.Observe();
    const auto& checks = PlaySummary::CheckNames();
    const auto& rows = PlaySummary::StarRowNames();
    const auto& levels = summary_.levels();
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const std::string level = std::to_string(l + 1);
        for (const auto& recipe : levels[l].recipes) {
            // Values and names are paired by index, and the shorter list ends the loop, so neither
            // is read past its end.
            for (std::size_t c = 0; c < recipe.checks.size() && c < checks.size(); ++c) {
                const auto& check = recipe.checks[c];
                // A check not yet decided writes nothing, and an earlier value of it stays in
                // current_.
                if (!check || !check->Checked()) continue;
                const std::string key = level + "/" + std::to_string(recipe.id) + "/" + checks[c];
                const std::string value = check->Correct ? "right" : "wrong";
                // A new key starts as an empty string, which no value equals, so the first
                // decision is noted. After that only a change is: right, right, wrong gives two
                // notes.
                auto& known = current_[key];
                if (known == value) continue;
                known = value;
                Add("d " + level + " " + std::to_string(recipe.id) + " " + checks[c] + " " +
                    (check->Correct ? "1" : "0"));
            }
        }
        for (std::size_t r = 0; r < levels[l].rows.size() && r < rows.size(); ++r) {
            const int earned = EndSceneCanvas::Completed(levels[l].rows[r]);
            const int possible = EndSceneCanvas::Total(levels[l].rows[r]);
            const std::string value = std::to_string(earned) + "/" + std::to_string(possible);
            // The first sight of a row is noted as well, even with nothing earned, such as 0/4.
            auto& known = current_[level + "/stars/" + rows[r]];
            if (known == value) continue;
            known = value;
            Add("s " + level + " " + rows[r] + " " + std::to_string(earned) + " " + std::to_string(possible));
        }
    }
}

// Later notes overwrite earlier ones with the same key, so the order of the input matters. Words
// are split at white space, so check and row names must not contain any.
std::map<std::string, std::string> DecisionNotes::Fold(const std::vector<std::string>& notes) {
    std::map<std::string, std::string> out;
    for (const std::string& note : notes) {
        std::istringstream in(note);
        std::string kind, level, what, name, value, possible;
        in >> kind >> level >> what;
        // The third word is the recipe id in a "d" note and the row name in an "s" note: "d 1 701
        // rinseVegetable 1" gives "1/701/rinseVegetable" as right, and "s 1 Hands 3 4" gives
        // "1/stars/Hands" as 3/4. Notes of other kinds, or with words lacking, are skipped.
        if (kind == "d" && in >> name >> value)
            out[level + "/" + what + "/" + name] = value == "1" ? "right" : "wrong";
        else if (kind == "s" && in >> value >> possible)
            out[level + "/stars/" + what] = value + "/" + possible;
    }
    return out;
}

nlohmann::ordered_json DecisionNotes::Compare(const std::map<std::string, std::string>& recorded,
                                              const std::map<std::string, std::string>& replayed) {
    // The set merges the keys of both sides without duplicates and fixes the row order. That order
    // is by text, so level 10 comes before level 2.
    std::set<std::string> keys;
    for (const auto& [key, value] : recorded) keys.insert(key);
    for (const auto& [key, value] : replayed) keys.insert(key);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    auto valueOf = [](const std::map<std::string, std::string>& side, const std::string& key) {
        const auto found = side.find(key);
        // A key found on one side only still gets a row, and it differs, because "undecided" is
        // never a folded value.
        return found == side.end() ? std::string("undecided") : found->second;
    };
    for (const std::string& key : keys) {
        const std::string before = valueOf(recorded, key), after = valueOf(replayed, key);
        out.push_back(
            {{"decision", key}, {"recorded", before}, {"replayed", after}, {"differs", before != after}});
    }
    return out;
}

std::string DecisionNotes::ToText(const nlohmann::ordered_json& comparison) {
    std::string out;
    int differ = 0, total = 0;
    for (const auto& row : comparison) {
        ++total;
        // Equal rows count towards the total but are not listed.
        if (!row.value("differs", false)) continue;
        ++differ;
        out += "  " + row.value("decision", "") + ": recorded " + row.value("recorded", "") + ", replayed " +
               row.value("replayed", "") + "\n";
    }
    // The count is known only after the loop, so the heading is put in front of the collected
    // lines here.
    return "Re-scored: " + std::to_string(differ) + " of " + std::to_string(total) +
           " decisions and star rows differ from the recorded run\n" + out;
}

}  // namespace velmora
