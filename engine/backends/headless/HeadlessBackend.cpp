/*
 * Drives FrameLoop by hand with one fixed step per frame, each run method looping over Frame,
 * while failures of unobserved tasks go to the log from construction until destruction.
 */
#include "engine/backends/headless/HeadlessBackend.h"

#include <cmath>
#include <exception>

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/platform/Log.h"

namespace engine {

// A zero, negative or NaN step falls back to the default, so RunSeconds can divide by it.
HeadlessBackend::HeadlessBackend(double step) : step_(step > 0.0 ? step : kDefaultStep) {
    TaskFailures::SetUnobservedHandler(&HeadlessBackend::LogTaskFailure);
}

HeadlessBackend::~HeadlessBackend() {
    TaskFailures::SetUnobservedHandler({});
}

void HeadlessBackend::LogTaskFailure(std::exception_ptr failure) {
    Log::Error("Unobserved task failure: " + TaskFailures::Describe(failure));
}

void HeadlessBackend::Frame() {
    FrameLoop::Tick(step_);
    ++framesRun_;
}

void HeadlessBackend::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

void HeadlessBackend::RunSeconds(double seconds) {
    if (seconds <= 0.0) return;
    // A tiny tolerance so that 1.0 s at 1/60 is 60 frames, not 61 from rounding.
    auto frames = static_cast<long>(std::ceil(seconds / step_ - 1e-9));
    for (long i = 0; i < frames; ++i) Frame();
}

// The condition is tested before each frame and once after the last, so maxFrames 0 just tests it.
bool HeadlessBackend::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

}  // namespace engine
