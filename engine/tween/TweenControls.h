#pragma once
// The settings and controls every tween handle offers (Tween and Sequence), each setter returning the
// handle itself so that they chain:
//   Tweens::MoveLocalX(plate, 200.0f, 2.0f).SetEase(Ease::InCubic).SetId("flyingOff");
// A handle shares the tween it names; once the tween is killed or done every operation does nothing.
// Timing settings (delay, loops) are read when a tween joins a sequence, so they are refused after.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

template <typename Self>
class TweenControls {
public:
    Self& SetEase(Ease ease) {
        if (auto* c = Live()) c->ease = ease;
        return self();
    }
    // Seconds to wait before the first loop; waited once, not between loops.
    Self& SetDelay(float seconds) {
        if (auto* c = Editable("delay")) c->delay = seconds > 0.0f ? seconds : 0.0f;
        return self();
    }
    // `loops` plays in all; -1 = endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (auto* c = Editable("loops")) {
            c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            c->loopType = type;
        }
        return self();
    }
    Self& SetId(std::string id) {
        if (auto* c = Live()) c->id = std::move(id);
        return self();
    }
    // The end value is an offset from the value at the start ("200 units to the right").
    Self& SetRelative(bool relative = true) {
        if (auto* c = Live()) c->relative = relative;
        return self();
    }
    // Real time instead of scaled time: keeps running while the game is paused by timeScale 0.
    Self& SetIgnoreTimeScale(bool ignore = true) {
        if (auto* c = Live()) c->ignoreTimeScale = ignore;
        return self();
    }
    // Marks the tween as motion (see ReducedMotion), or not.
    Self& SetMotion(bool motion = true) {
        if (auto* c = Live()) c->motion = motion;
        return self();
    }
    // Ties the tween to an object: once `alive` says false the tween is killed without touching it.
    Self& SetLink(std::function<bool()> alive) {
        if (auto* c = Live()) c->link = std::move(alive);
        return self();
    }

    // Once the delay has passed, before the first value is shown.
    Self& OnStart(std::function<void()> f) { return Set(&detail::TweenCore::onStart, std::move(f)); }
    // After every change of the value.
    Self& OnUpdate(std::function<void()> f) { return Set(&detail::TweenCore::onUpdate, std::move(f)); }
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> f) {
        return Set(&detail::TweenCore::onStepComplete, std::move(f));
    }
    // When the last loop ends (or Kill(true) jumps there).
    Self& OnComplete(std::function<void()> f) { return Set(&detail::TweenCore::onComplete, std::move(f)); }
    // When the tween stops for any reason, after OnComplete if it completed.
    Self& OnKill(std::function<void()> f) { return Set(&detail::TweenCore::onKill, std::move(f)); }

    // Inside a sequence a tween is controlled through its sequence; these then do nothing.
    void Pause() {
        if (auto* c = Live()) c->paused = true;
    }
    void Play() {
        if (auto* c = Live()) c->paused = false;
    }
    void Kill(bool complete = false) {
        if (auto* c = Live()) detail::TweenManager::Kill(*c, complete);
    }

    // Still running (possibly paused or waiting for its delay).
    bool IsActive() const { return core_ && !core_->killed; }
    bool IsPlaying() const { return IsActive() && !core_->paused; }
    bool IsComplete() const { return core_ && core_->completed; }
    const std::string& Id() const {
        static const std::string none;
        return core_ ? core_->id : none;
    }
    // One loop, or with `includeLoops` the delay and every loop (infinity when endless).
    double Duration(bool includeLoops = true) const {
        if (!core_) return 0.0;
        return includeLoops ? core_->TotalDuration() : core_->Duration();
    }
    double Elapsed() const { return core_ ? core_->elapsed : 0.0; }

    // Resolves with true when the tween completes, false when it is killed first (or is no tween).
    Task<bool> AwaitCompletion() const {
        if (!core_) return FromResult(false);
        return core_->AwaitCompletion();
    }
    Task<bool> AsTask() const { return AwaitCompletion(); }

    bool valid() const { return core_ != nullptr; }
    bool operator==(const TweenControls& other) const { return core_ == other.core_; }

    // The shared state; for the sequence and the manager.
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    detail::TweenCore* Live() const { return core_ && !core_->killed ? core_.get() : nullptr; }

    std::shared_ptr<detail::TweenCore> core_;

private:
    Self& self() { return static_cast<Self&>(*this); }

    Self& Set(std::function<void()> detail::TweenCore::*member, std::function<void()> f) {
        if (auto* c = Live()) c->*member = std::move(f);
        return self();
    }

    detail::TweenCore* Editable(const char* what) const {
        auto* c = Live();
        if (c && c->nested) {
            Log::Warning(std::string("Tween: the ") + what + " of a tween inside a sequence cannot change");
            return nullptr;
        }
        return c;
    }
};

}  // namespace engine
