#pragma once
// Frame time as the game sees it. FrameLoop::Tick advances it once per frame.
namespace engine {

class Time {
public:
    // Scaled time since start and the scaled length of this frame.
    static double time() { return s_time; }
    static float deltaTime() { return static_cast<float>(s_deltaTime); }
    // The frame clock untouched by timeScale. It advances by the frame lengths the backend hands
    // to Tick: a fixed-step backend (headless, scripted play) moves it one step per frame however
    // long the frame took, and long frames are clamped, so it is not the wall clock.
    static double unscaledTime() { return s_unscaledTime; }
    static float unscaledDeltaTime() { return static_cast<float>(s_unscaledDeltaTime); }
    static double realtimeSinceStartup() { return s_unscaledTime; }
    static long frameCount() { return s_frameCount; }
    // Seconds on the machine's monotonic clock, whatever the frames do: for waits that talk to
    // the world outside the game (retry backoff, polling a service).
    static double wallClockTime();

    static float timeScale() { return s_timeScale; }
    static void setTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }

    // The frame rate the backend aims for (the desktop loop sleeps to it; -1 = as fast as vsync).
    static int targetFrameRate() { return s_targetFrameRate; }
    static void setTargetFrameRate(int rate) { s_targetFrameRate = rate; }

    // A long stall (a breakpoint, a hidden browser tab) must not make one frame jump by seconds.
    static constexpr double maximumDeltaTime = 1.0 / 3.0;

    // Advances the clock by one frame of the given real length.
    static void Advance(double realDeltaSeconds);
    // Back to time zero (tests and a fresh world).
    static void Reset();

private:
    static inline double s_time = 0.0;
    static inline double s_deltaTime = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline double s_unscaledDeltaTime = 0.0;
    static inline long s_frameCount = 0;
    static inline float s_timeScale = 1.0f;
    static inline int s_targetFrameRate = 60;
};

}  // namespace engine
