/*
 * Keeps one ordered list of layer names for the whole program and turns a name into its position
 * there, which is the sort key. The list, the names already warned about and a generation counter
 * sit in one state object reached through State(). Set and Reset replace the list and raise the
 * generation, so a position cached under an older generation must be resolved again.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/async/FrameLoop.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct LayerState {
    std::vector<std::string> names{"Default", "Background", "Kitchen", "Food", "Hand", "UI"};
    std::set<std::string, std::less<>> warned;
    int generation = 1;
};

LayerState& State() {
    static LayerState state;
    // A fresh frame loop (a new test world) starts with the engine's layers.
    static const int resetHook = FrameLoop::OnReset([] { SortingLayers::Reset(); });
    (void)resetHook;
    return state;
}

}  // namespace

const std::vector<std::string>& SortingLayers::Names() {
    return State().names;
}

void SortingLayers::Set(std::vector<std::string> names) {
    // The first of several equal names wins: {"UI", "Food", "UI"} becomes {"Default", "UI",
    // "Food"}.
    std::vector<std::string> unique;
    for (auto& n : names)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(std::move(n));
    if (std::find(unique.begin(), unique.end(), kDefault) == unique.end())
        unique.insert(unique.begin(), std::string(kDefault));
    State().names = std::move(unique);
    // A name reported under the old list may be reported again under the new one.
    State().warned.clear();
    ++State().generation;
}

int SortingLayers::IndexOf(std::string_view name) {
    auto& names = State().names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

int SortingLayers::Resolve(std::string_view name) {
    if (name.empty()) return IndexOf(kDefault);
    int index = IndexOf(name);
    if (index >= 0) return index;
    auto& s = State();
    if (s.warned.insert(std::string(name)).second)
        Log::Warning("Unknown sorting layer \"" + std::string(name) + "\": drawn in \"Default\"");
    return IndexOf(kDefault);
}

std::string SortingLayers::NameAt(int index) {
    auto& names = State().names;
    if (index < 0 || index >= static_cast<int>(names.size())) return std::string(kDefault);
    return names[static_cast<std::size_t>(index)];
}

void SortingLayers::Reset() {
    // The counter is carried over the fresh state, since starting again at 1 could match a
    // generation that a cache still holds.
    int next = State().generation + 1;
    State() = LayerState{};
    State().generation = next;
}

int SortingLayers::generation() {
    return State().generation;
}

}  // namespace engine
