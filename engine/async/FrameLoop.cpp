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
};

struct LoopState {
    std::vector<Entry> entries;
    std::vector<FrameLoop::Callback> deferred;
    int nextId = 1;
    bool inFrame = false;
};

LoopState& State() {
    static LoopState state;
    return state;
}

void RunPhase(FramePhase phase) {
    // Callbacks may add or remove callbacks: run over the ids present when the phase began.
    std::vector<int> ids;
    for (auto& e : State().entries)
        if (e.phase == phase) ids.push_back(e.id);
    for (int id : ids) {
        auto& entries = State().entries;
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries.end()) continue;
        auto callback = it->callback;  // the entry may be removed while it runs
        callback();
    }
}

void RunDeferred() {
    auto deferred = std::move(State().deferred);
    State().deferred.clear();
    for (auto& d : deferred) d();
}

}  // namespace

int FrameLoop::Add(FramePhase phase, Callback callback, int order) {
    auto& s = State();
    int id = s.nextId++;
    Entry entry{id, phase, order, std::move(callback)};
    auto pos = std::upper_bound(s.entries.begin(), s.entries.end(), entry, [](const Entry& a, const Entry& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        return a.order < b.order;
    });
    s.entries.insert(pos, std::move(entry));
    return id;
}

void FrameLoop::Remove(int id) {
    std::erase_if(State().entries, [id](const Entry& e) { return e.id == id; });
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

void FrameLoop::DeferToEndOfFrame(Callback callback) { State().deferred.push_back(std::move(callback)); }

bool FrameLoop::InFrame() { return State().inFrame; }

void FrameLoop::Reset() {
    auto& s = State();
    s.entries.clear();
    s.deferred.clear();
    s.inFrame = false;
    Scheduler::Clear();
    Time::Reset();
}

}  // namespace engine
