#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/ReducedMotion.h"

namespace engine::detail {
namespace {
// A very short loop under a long frame must not spin: past this many boundaries in one step the
// earlier ones are skipped (their step callbacks with them).
constexpr std::int64_t kMaxBoundariesPerStep = 1000;
}  // namespace

double TweenCore::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + Duration() * std::max(loops, 1);
}

void TweenCore::Seek(double time) {
    if (killed) return;
    const bool forward = time >= elapsed;
    elapsed = time;
    if (completed && forward) return;  // already showing its end
    double t = time - delay;
    if (t < -kEpsilon) {
        if (!started || forward) return;
        t = 0.0;  // a sequence playing backwards rewound us into our delay: show the start
    }
    t = std::max(t, 0.0);
    if (!started) {
        started = true;
        Startup();
        if (onStart) onStart();
        if (killed) return;
    }

    const double length = Duration();
    std::int64_t loop = 0;
    double position = 0.0;
    bool finished = false;
    if (length <= kEpsilon) {
        position = length;  // nothing to play: go straight to the end, once
        finished = true;
    } else if (loops >= 0 && t >= length * std::max(loops, 1) - kEpsilon) {
        loop = std::max(loops, 1) - 1;
        position = length;
        finished = true;
    } else {
        loop = static_cast<std::int64_t>(std::floor(t / length));
        position = std::clamp(t - static_cast<double>(loop) * length, 0.0, length);
    }

    if (loop - loop_ > kMaxBoundariesPerStep) loop_ = loop - kMaxBoundariesPerStep;
    while (loop_ < loop) {
        ApplyLoop(loop_, length);
        if (onStepComplete) onStepComplete();
        if (killed) return;
        ++loop_;
        if (loopType == LoopType::Restart) Restarted(true);
    }
    while (loop_ > loop) {
        ApplyLoop(loop_, 0.0);
        --loop_;
        if (loopType == LoopType::Restart) Restarted(false);
    }

    ApplyLoop(loop, position);
    if (killed) return;
    if (onUpdate) onUpdate();
    if (killed) return;
    if (!finished) {
        completed = false;
        return;
    }
    if (completed) return;
    completed = true;
    if (onStepComplete) onStepComplete();
    if (killed) return;
    if (onComplete) onComplete();
    if (completion_) completion_->TrySetResult(true);
}

void TweenCore::Finish() {
    if (killed || completed) return;
    // An endless tween ends with the loop it is playing.
    if (loops < 0)
        loops = static_cast<int>(std::min<std::int64_t>(loop_ + 1, std::numeric_limits<int>::max()));
    Seek(std::max(elapsed, TotalDuration()));
}

void TweenCore::ApplyLoop(std::int64_t loop, double position) {
    if (motion && ReducedMotion::enabled()) {
        // Held still: the end of the last loop (a yoyo may end where it began), or for endless
        // loops the start.
        const bool endsBackwards = loopType == LoopType::Yoyo && loops > 0 && (loops - 1) % 2 == 1;
        Apply(loops < 0 || endsBackwards ? 0.0 : Duration());
        return;
    }
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    Apply(backwards ? Duration() - position : position);
}

void TweenCore::MarkKilled() {
    if (killed) return;
    killed = true;
    if (onKill) onKill();
    if (completion_) completion_->TrySetResult(completed);
}

void TweenCore::Release() {
    link = nullptr;
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
}

Task<bool> TweenCore::AwaitCompletion() {
    if (killed) return FromResult(completed);
    if (!completion_) completion_.emplace();
    return completion_->GetTask();
}

}  // namespace engine::detail
