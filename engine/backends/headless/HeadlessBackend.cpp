#include "engine/backends/headless/HeadlessBackend.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/backends/common/BackendLoop.h"
#include "engine/net/Http.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderPipeline.h"
#ifdef VELMORA_HEADLESS_CURL
#include "engine/backends/curl/CurlHttpTransport.h"
#endif

namespace engine {

PlatformServices HeadlessBackend::Services(const BackendOptions&) {
    PlatformServices services;
#ifdef VELMORA_HEADLESS_CURL
    services.http = std::make_shared<CurlHttpTransport>();
#endif
    return services;
}

namespace {

// Until an answer arrives for a request in flight, or one step of wall time passes.
void WaitForTheOutsideWorld(double step) {
    HttpTransport* transport = Http::GetTransport();
    if (transport && transport->InFlight() > 0)
        transport->Wait(step);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(step));
}

}  // namespace

int HeadlessBackend::Run(const BackendOptions& options, const std::function<void()>& start) {
    BackendLoop::InstallFailurePolicy();
    Services(options).Install();
    // The screen has the size asked for, so the UI lays out and the pointer lands as on the desktop.
    Device::SetScreen(options.width, options.height, 96.0f);
    RenderPipeline::Install();
    const bool started = BackendLoop::Start(start, {}, options.step, options.frames);
    if (started)
        while (BackendLoop::Frame())
            if (options.onlyWaiting && options.onlyWaiting()) WaitForTheOutsideWorld(options.step);
    BackendLoop::Finish();
    RenderPipeline::Uninstall();
    return started ? kBackendOk : kBackendStartFailed;
}

HeadlessBackend::HeadlessBackend(double step) : step_(step > 0.0 ? step : kDefaultStep) {
    BackendLoop::InstallFailurePolicy();
}

HeadlessBackend::~HeadlessBackend() {
    TaskFailures::SetUnobservedHandler({});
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
