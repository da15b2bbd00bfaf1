#pragma once
// Runs every top-level tween once per frame in the frame loop's Tween phase, on scaled time unless a
// tween ignores the time scale. A tween made during a frame starts counting in the next one, so its
// time runs from the moment it was made.
//
// Killing is safe from anywhere, including the tween's own callbacks: a killed tween stops at once,
// and is dropped (its callbacks released) as soon as no tween callback is running.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

class TweenManager {
public:
    // Takes a new top-level tween.
    static void Add(std::shared_ptr<TweenCore> tween);

    // Advances every running tween. `frame` is the frame now running (tweens made in it wait for
    // the next one); -1 when driven by hand.
    static void Update(double deltaTime, double unscaledDeltaTime, long frame = -1);

    // Stops `tween`, first jumping to its end (firing its completion) when `complete` is true.
    static void Kill(TweenCore& tween, bool complete);

    // Calls `action` on every live top-level tween with this id; returns how many there were.
    static int ForEachWithId(std::string_view id, const std::function<void(TweenCore&)>& action);
    static int KillAll(bool complete);
    // Live top-level tweens (tests, diagnostics).
    static std::size_t ActiveCount();

    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
};

}  // namespace engine::detail
