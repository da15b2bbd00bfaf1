#pragma once
// What a single-value tween and a sequence share: delay, loops, ease, callbacks and the mapping of
// elapsed time onto loops. The handles (Tween, Sequence) point at one of these; the tween manager owns
// the top-level ones and a sequence owns its children.
//
// A killed core stays allocated while a handle still points at it, but does nothing any more: every
// operation on it is a no-op, and its callbacks and target accessors are released once no callback
// is running, so handles captured by them go too.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/tween/Ease.h"

namespace engine::detail {

class TweenCore {
public:
    // Time comparisons are made this loosely, so that sums of frame steps land on the frame a
    // duration names (60 steps of 1/60 s complete a 1 s tween).
    static constexpr double kEpsilon = 1e-6;

    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // One loop, without the delay.
    virtual double Duration() const = 0;
    // Delay plus every loop; infinity for endless loops.
    double TotalDuration() const;

    // Moves to `time` seconds since the tween began (delay included), applying values and firing
    // callbacks. Top-level tweens only move forward; children of a playing-backwards sequence also
    // move back (without start/complete callbacks on the way back).
    void Seek(double time);
    // Jumps to the end (for endless loops: the end of the loop now playing), firing the callbacks.
    void Finish();

    // False once the object the tween animates is gone: the tween must not touch it any more.
    virtual bool TargetAlive() const { return !link || link(); }

    // Marks the tween dead, resolves its awaiters and calls OnKill. Does not release anything.
    virtual void MarkKilled();
    // Drops callbacks and accessors. Only called when none of them is running.
    virtual void Release();

    // Resolves with true when the tween completes, false when it is killed first.
    Task<bool> AwaitCompletion();

    // Settings.
    std::string id;
    double delay = 0.0;
    int loops = 1;  // -1 = endless
    LoopType loopType = LoopType::Restart;
    Ease ease;
    bool ignoreTimeScale = false;
    bool relative = false;  // the end is an offset from the start value (single-value tweens)
    bool motion = false;    // visual: held still while ReducedMotion is on (single-value tweens)
    std::function<bool()> link;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool paused = false;
    bool started = false;  // the delay has passed once
    bool completed = false;
    bool killed = false;
    bool nested = false;   // driven by a sequence, not by the manager
    double elapsed = 0.0;  // since the tween began, delay included
    long createdFrame = 0;

protected:
    explicit TweenCore(Ease e) : ease(e) {}

    // Captures start values; called once, when the delay has first passed.
    virtual void Startup() {}
    // Shows the tween at `position` seconds into one loop (mirrored already for yoyo loops).
    virtual void Apply(double position) = 0;
    // A restart boundary was crossed: forward means a new loop begins at its start, backward means
    // the previous loop is re-entered at its end.
    virtual void Restarted(bool /*forward*/) {}

private:
    void ApplyLoop(std::int64_t loop, double position);

    std::int64_t loop_ = 0;
    std::optional<TaskCompletionSource<bool>> completion_;
};

}  // namespace engine::detail
