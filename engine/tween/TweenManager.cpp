#include "engine/tween/TweenManager.h"

#include <utility>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/tween/Easing.h"

namespace engine::detail {
namespace {

struct ManagerState {
    std::vector<std::shared_ptr<TweenCore>> active;
    std::vector<std::shared_ptr<TweenCore>> dropped;  // kept to reuse its storage
    int busy = 0;                                     // > 0 while tween callbacks may be running
    bool dirty = false;                               // some entry of `active` is killed or nested
    int frameCallback = 0;
    Ease defaultEase = Easing::kDefault;
};

ManagerState& State() {
    static ManagerState state;
    // A fresh frame loop (a new test world) runs none of the tweens made before it.
    static const int resetHook = FrameLoop::OnReset([] { TweenManager::KillAll(false); });
    (void)resetHook;
    return state;
}

void Sweep() {
    auto& s = State();
    // Releasing callbacks can destroy objects whose destructors kill tweens: guard and repeat.
    while (s.busy == 0 && s.dirty) {
        s.dirty = false;
        ++s.busy;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < s.active.size(); ++i) {
            auto& t = s.active[i];
            if (t->killed)
                s.dropped.push_back(std::move(t));
            else if (!t->nested) {  // a nested tween now belongs to its sequence
                if (kept != i) s.active[kept] = std::move(t);
                ++kept;
            }
        }
        s.active.resize(kept);
        for (auto& t : s.dropped) t->Release();
        s.dropped.clear();
        --s.busy;
    }
}

struct Busy {
    Busy() { ++State().busy; }
    ~Busy() {
        --State().busy;
        Sweep();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

void FrameUpdate() {
    TweenManager::Update(Time::deltaTime(), Time::unscaledDeltaTime(), Time::frameCount());
}

void KillNow(TweenCore& tween) {
    tween.MarkKilled();
    State().dirty = true;
}

}  // namespace

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    auto& s = State();
    tween->createdFrame = Time::frameCount();
    s.active.push_back(std::move(tween));
    // FrameLoop::Reset drops every callback without notice; re-adding ours here keeps tweens made
    // after a reset running, at the cost of one small vector edit per new tween.
    FrameLoop::Remove(s.frameCallback);
    s.frameCallback = FrameLoop::Add(FramePhase::Tween, &FrameUpdate);
}

void TweenManager::Update(double deltaTime, double unscaledDeltaTime, long frame) {
    auto& s = State();
    Busy busy;
    // Tweens added by callbacks during this pass are new: they start next time.
    const std::size_t count = s.active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = s.active[i].get();  // the vector may grow under us; the tween stays put
        if (t->nested) s.dirty = true;
        if (t->killed || t->nested || t->paused) continue;
        if (frame >= 0 && t->createdFrame == frame) continue;
        if (!t->TargetAlive()) {
            KillNow(*t);  // without touching the target
            continue;
        }
        t->Seek(t->elapsed + (t->ignoreTimeScale ? unscaledDeltaTime : deltaTime));
        if (t->completed && !t->killed) KillNow(*t);
    }
}

void TweenManager::Kill(TweenCore& tween, bool complete) {
    if (tween.killed || tween.nested) return;
    Busy busy;
    if (complete && tween.TargetAlive()) tween.Finish();
    KillNow(tween);
}

int TweenManager::ForEachWithId(std::string_view id, const std::function<void(TweenCore&)>& action) {
    auto& s = State();
    Busy busy;
    int n = 0;
    const std::size_t count = s.active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = s.active[i].get();
        if (t->killed || t->nested || t->id != id) continue;
        ++n;
        action(*t);
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    auto& s = State();
    Busy busy;
    int n = 0;
    const std::size_t count = s.active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = s.active[i].get();
        if (t->killed || t->nested) continue;
        ++n;
        Kill(*t, complete);
    }
    return n;
}

std::size_t TweenManager::ActiveCount() {
    std::size_t n = 0;
    for (auto& t : State().active)
        if (!t->killed && !t->nested) ++n;
    return n;
}

Ease TweenManager::DefaultEase() {
    return State().defaultEase;
}
void TweenManager::SetDefaultEase(Ease ease) {
    State().defaultEase = ease;
}

}  // namespace engine::detail
