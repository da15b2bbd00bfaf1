/*
 * Moves the real and the scaled clock forward by one frame from the same clamped step.
 */
#include "engine/async/Time.h"

#include <algorithm>

namespace engine {

// A 2 second stall at timeScale 0.5 adds 1/3 to the real clock and 1/6 to the scaled one; a
// negative delta adds nothing, but the frame still counts.
void Time::Advance(double realDeltaSeconds) {
    double real = std::clamp(realDeltaSeconds, 0.0, maximumDeltaTime);
    s_unscaledDeltaTime = real;
    s_unscaledTime += real;
    s_deltaTime = real * s_timeScale;
    s_time += s_deltaTime;
    ++s_frameCount;
}

// The target frame rate is a setting rather than clock state and keeps its value.
void Time::Reset() {
    s_time = s_deltaTime = s_unscaledTime = s_unscaledDeltaTime = 0.0;
    s_frameCount = 0;
    s_timeScale = 1.0f;
}

}  // namespace engine
