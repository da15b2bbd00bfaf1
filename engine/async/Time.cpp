/*
 * Steps the static frame clocks by one clamped frame length and keeps a separate monotonic clock
 * that ignores frames.
 */
#include "engine/async/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

void Time::Advance(double realDeltaSeconds) {
    // A 2 s stall counts as 1/3 s; at timeScale 0.5 the scaled clock then gains 1/6 s.
    double real = std::clamp(realDeltaSeconds, 0.0, maximumDeltaTime);
    s_unscaledDeltaTime = real;
    s_unscaledTime += real;
    s_deltaTime = real * s_timeScale;
    s_time += s_deltaTime;
    ++s_frameCount;
}

double Time::wallClockTime() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Time::Reset() {
    s_time = s_deltaTime = s_unscaledTime = s_unscaledDeltaTime = 0.0;
    s_frameCount = 0;
    s_timeScale = 1.0f;
}

}  // namespace engine
