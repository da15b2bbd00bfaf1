#pragma once
// The headless backend: no window, no sound, a fixed time step. Tests and scripted runs use it.
//
// What this backend implements:
//   - the frame loop: RunFrames(n) / RunSeconds(s) call FrameLoop::Tick with a fixed step
//     (1/60 s unless told otherwise), as fast as the machine allows;
//   - failures of tasks nobody awaited are written to the engine log (error severity);
//   - what the frames produced, for tests to look at (for now the number of frames run).
#include <exception>
#include <functional>

namespace engine {

class HeadlessBackend {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit HeadlessBackend(double step = kDefaultStep);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    double step() const { return step_; }

    void RunFrames(int frames);
    // Frames until at least `seconds` of real time have passed (at least one frame for s > 0).
    void RunSeconds(double seconds);
    // Frames until `done` holds, at most maxFrames; answers whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000);

    // Frames this backend has run.
    long framesRun() const { return framesRun_; }

    // Writes an unobserved task failure to the engine log (what the backend installs).
    static void LogTaskFailure(std::exception_ptr failure);

private:
    void Frame();

    double step_;
    long framesRun_ = 0;
};

}  // namespace engine
