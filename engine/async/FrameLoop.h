#pragma once
// The frame loop: one Tick() per frame. The desktop backend calls it from its loop, the browser
// hands it to the page's animation frame callback, tests call it with a fixed step.
//
// Order within a frame:
//   Input → EarlyUpdate → Update → (routine and task waits) → Tween → LateUpdate → Animation
//   → Render → (end-of-frame waits) → Cleanup (deferred destruction)
#include <functional>

namespace engine {

enum class FramePhase { Input, EarlyUpdate, Update, Tween, LateUpdate, Animation, Render, Cleanup };

class FrameLoop {
public:
    using Callback = std::function<void()>;

    // Adds a callback to a phase; lower `order` runs first, equal orders in the order added.
    static int Add(FramePhase phase, Callback callback, int order = 0);
    static void Remove(int id);

    // Runs one frame that lasted `realDeltaSeconds` of real time.
    static void Tick(double realDeltaSeconds);

    // Runs once in this frame's Cleanup phase (or the next frame's, while Cleanup runs).
    static void DeferToEndOfFrame(Callback callback);

    static bool InFrame();
    // Removes every callback and deferred action and resets time and the scheduler, then tells
    // the subsystems that registered with OnReset (so they can re-add their callbacks).
    static void Reset();
    static int OnReset(Callback hook);
    static void RemoveOnReset(int id);
};

}  // namespace engine
