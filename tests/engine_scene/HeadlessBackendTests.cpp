#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "engine/async/Awaitables.h"
#include "engine/async/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using test_support::LogRecorder;
using test_support::TestWorld;

namespace {
Task<void> FailsLater() {
    co_await NextFrame();
    throw std::runtime_error("oven on fire");
}
}  // namespace

TEST(HeadlessBackend, StepsFixedFramesAndLogsForgottenFailures) {
    TestWorld world;
    LogRecorder log;
    world.StepSeconds(1.0);
    EXPECT_EQ(world.backend().framesRun(), 60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);

    { auto forgotten = FailsLater(); }  // dropped unfinished: it runs on, and nobody awaits it
    world.StepFrames(1);
    EXPECT_TRUE(log.Contains(LogSeverity::Error, "Unobserved task failure: oven on fire"));

    int frames = 0;
    EXPECT_TRUE(world.StepUntil([&] { return ++frames > 3; }, 10));
    EXPECT_FALSE(world.StepUntil([] { return false; }, 5));
}

// While the game only waits (for answers, for wall-clock time) the loop sleeps to the next step
// instead of running frames back to back on a full core.
TEST(HeadlessBackend, FramesThatOnlyWaitSleepInsteadOfSpinning) {
    BackendOptions options;
    options.frames = 10;
    options.step = 0.02;
    int asked = 0;
    options.onlyWaiting = [&asked] { return ++asked > 0; };
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    EXPECT_EQ(HeadlessBackend::Run(options, [] {}), kBackendOk);
    const double cpuSeconds = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    EXPECT_GE(asked, 9);
    EXPECT_GE(wallSeconds, 0.15) << "nine waits of one 20 ms step";
    EXPECT_LT(cpuSeconds, wallSeconds / 2) << cpuSeconds << " s of CPU in " << wallSeconds << " s";
}
