/*
 * Keeps the callbacks in one vector sorted by phase and order, and walks it phase by phase on each
 * tick, with the scheduler's waits resumed between phases. Changes made while a phase runs are
 * parked, and Settle applies them once it ends, so the vector holds still under the loop.
 * Everything works on one static state without locks, so calls belong on a single thread.
 */
#include "engine/async/FrameLoop.h"

#include <algorithm>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/async/Time.h"

namespace engine {
namespace {

struct Entry {
    int id;
    FramePhase phase;
    int order;
    FrameLoop::Callback callback;
    bool removed = false;
};

struct LoopState {
    // Sorted by phase, then order, then insertion. While a phase runs, new entries wait in
    // `added` and removed ones are only marked, so running callbacks stay where they are and a
    // frame allocates nothing.
    std::vector<Entry> entries;
    std::vector<Entry> added;
    std::vector<FrameLoop::Callback> deferred;
    std::vector<FrameLoop::Callback> running;
    std::vector<std::pair<int, FrameLoop::Callback>> resetHooks;
    // Shared by callbacks and reset hooks and left alone by Reset, so an id from before a reset
    // does not match a later entry.
    int nextId = 1;
    int iterating = 0;
    bool dirty = false;
    bool inFrame = false;
};

LoopState& State() {
    static LoopState state;
    return state;
}

bool Before(const Entry& a, const Entry& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    return a.order < b.order;
}

void Insert(LoopState& s, Entry entry) {
    // upper_bound lands after equal entries: with orders 0, 0, 5 in a phase, a new 0 goes third,
    // before the 5.
    auto pos = std::upper_bound(s.entries.begin(), s.entries.end(), entry, Before);
    s.entries.insert(pos, std::move(entry));
}

void Settle(LoopState& s) {
    if (s.iterating) return;
    if (s.dirty) {
        std::erase_if(s.entries, [](const Entry& e) { return e.removed; });
        s.dirty = false;
    }
    if (!s.added.empty()) {
        for (auto& e : s.added)
            if (!e.removed) Insert(s, std::move(e));
        s.added.clear();
    }
}

void RunPhase(FramePhase phase) {
    auto& s = State();
    Settle(s);
    auto first = std::lower_bound(s.entries.begin(), s.entries.end(), phase,
                                  [](const Entry& e, FramePhase p) { return e.phase < p; });
    std::size_t begin = static_cast<std::size_t>(first - s.entries.begin());
    ++s.iterating;
    for (std::size_t i = begin; i < s.entries.size() && s.entries[i].phase == phase; ++i) {
        // An earlier callback of this phase may have removed this one, which stays in the vector
        // until Settle.
        if (!s.entries[i].removed) s.entries[i].callback();
    }
    --s.iterating;
    Settle(s);
}

// Comes after the Cleanup callbacks, so what they defer still runs in this frame.
void RunDeferred() {
    auto& s = State();
    // Actions deferred while these run wait for the next frame's end.
    std::swap(s.running, s.deferred);
    for (auto& d : s.running) d();
    s.running.clear();
}

}  // namespace

int FrameLoop::Add(FramePhase phase, Callback callback, int order) {
    auto& s = State();
    int id = s.nextId++;
    Entry entry{id, phase, order, std::move(callback)};
    // A callback added during Update for Render runs in the same frame, since Settle inserts it
    // when Update ends; one added for Update itself waits for the next frame.
    if (s.iterating)
        s.added.push_back(std::move(entry));
    else
        Insert(s, std::move(entry));
    return id;
}

void FrameLoop::Remove(int id) {
    auto& s = State();
    for (auto* list : {&s.entries, &s.added})
        for (auto& e : *list)
            if (e.id == id && !e.removed) {
                // Only marked, because the callback being removed may be the one now running, and
                // erasing it would destroy it mid-call.
                e.removed = true;
                s.dirty = true;
            }
    Settle(s);
}

void FrameLoop::Tick(double realDeltaSeconds) {
    State().inFrame = true;
    Time::Advance(realDeltaSeconds);
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::EarlyUpdate);
    RunPhase(FramePhase::Update);
    Scheduler::RunFrameWaiters();
    RunPhase(FramePhase::Tween);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Render);
    Scheduler::RunEndOfFrame();
    RunPhase(FramePhase::Cleanup);
    RunDeferred();
    State().inFrame = false;
}

void FrameLoop::DeferToEndOfFrame(Callback callback) {
    State().deferred.push_back(std::move(callback));
}

bool FrameLoop::InFrame() {
    return State().inFrame;
}

void FrameLoop::Reset() {
    auto& s = State();
    s.entries.clear();
    s.added.clear();
    s.deferred.clear();
    s.dirty = false;
    s.inFrame = false;
    Scheduler::Clear();
    Time::Reset();
    // A hook may add or drop hooks, so a copy is walked. Hooks run last, or the clears above would
    // wipe the callbacks they re-add.
    auto hooks = s.resetHooks;
    for (auto& [id, hook] : hooks) hook();
}

int FrameLoop::OnReset(Callback hook) {
    auto& s = State();
    int id = s.nextId++;
    s.resetHooks.emplace_back(id, std::move(hook));
    return id;
}

void FrameLoop::RemoveOnReset(int id) {
    std::erase_if(State().resetHooks, [id](const auto& h) { return h.first == id; });
}

}  // namespace engine
