// velmora-demo: runs the engine headless for a fixed number of frames and reports what it did.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Routine.h"
#include "engine/async/Time.h"
#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    int frames = 120;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--help") {
            std::printf("usage: velmora-demo [--frames N]\n");
            return 0;
        } else {
            std::fprintf(stderr, "velmora-demo: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    engine::TaskFailures::SetUnobservedHandler(
        [](std::exception_ptr e) { engine::Log::Error("Unobserved task failure: " + engine::TaskFailures::Describe(e)); });

    int updates = 0;
    engine::FrameLoop::Add(engine::FramePhase::Update, [&] { ++updates; });
    int ticks = 0;
    auto routine = engine::Routine::Start([&]() -> engine::Task<void> {
        for (;;) {
            co_await engine::Delay(0.5);
            ++ticks;
        }
    });
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Tick(1.0 / 60.0);
    routine.Stop();
    std::printf("velmora-demo: %d frames, %.2f s of game time, %d updates, %d half-second ticks\n",
                static_cast<int>(engine::Time::frameCount()), engine::Time::time(), updates, ticks);
    return 0;
}
