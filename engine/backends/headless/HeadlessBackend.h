#pragma once
// The headless backend: no window, no sound, a fixed time step. Tests and scripted runs use it.
//
// What this backend implements (the contract of engine/backends/common/):
//   - Run(options, start): the failure policy, the platform services, a screen of the options'
//     size at 96 dpi, the recording render backend (draw lists are built and kept, nothing is
//     drawn), then `start` and frames of options.step each, as fast as the machine allows, until
//     Application::Quit or options.frames;
//   - platform services (Services): HTTP through libcurl (desktop builds); the settings store
//     and the data folder are the engine's files; no clock (fixed step); URLs are only recorded;
//     the silent audio output (sources keep time and the engine records what played; with
//     options.audioCapture the mix is written to a WAV file); the headless video decoder (films
//     keep their real length and frame count, no pictures);
//   - for tests, an instance steps frames by hand: RunFrames(n) / RunSeconds(s) / RunUntil call
//     FrameLoop::Tick with the fixed step (an exception reaches the test), and it installs the
//     failure policy while it lives;
//   - what the frames produced, for tests to look at (for now the number of frames run).
#include <functional>

#include "engine/backends/common/BackendOptions.h"
#include "engine/backends/common/PlatformServices.h"

namespace engine {

class HeadlessBackend {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    static int Run(const BackendOptions& options, const std::function<void()>& start);
    static PlatformServices Services(const BackendOptions& options);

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

private:
    void Frame();

    double step_;
    long framesRun_ = 0;
};

}  // namespace engine
