#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/backends/common/BackendLoop.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/platform/Application.h"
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
    // One second comes to exactly 60 frames, so each advances time by 1/60 of a second.
    world.StepSeconds(1.0);
    EXPECT_EQ(world.backend().framesRun(), 60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);

    { auto forgotten = FailsLater(); }  // dropped unfinished: it runs on, and nobody awaits it
    world.StepFrames(1);
    EXPECT_TRUE(log.Contains(LogSeverity::Error, "Unobserved task failure: oven on fire"));

    int frames = 0;
    // The condition first holds on its fourth call, within the limit of 10; when the limit runs
    // out first, StepUntil returns false.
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

// A quit asked while the hold's work is not done lets frames go on until it is, and no longer
// than the hold's bound when it never is.
TEST(HeadlessBackend, AQuitWaitsForTheHoldsWorkWithinItsBound) {
    struct Case {
        const char* what;
        int busyFrames;  // frames the work still takes after the quit; -1: it never ends
        double bound;
        long expectAtLeast, expectAtMost;  // frames run after the quit
    };
    for (const Case& c : std::vector<Case>{{"no hold work", 0, 5.0, 0, 0},
                                           {"work done after 7 frames", 7, 5.0, 7, 8},
                                           {"work never done", -1, 0.05, 1, 1000000000}}) {
        SCOPED_TRACE(c.what);
        BackendOptions options;
        int remaining = c.busyFrames;
        BackendLoop::SetQuitHold([&remaining] { return remaining != 0; }, c.bound);
        long quitAt = -1;
        const auto wall = std::chrono::steady_clock::now();
        EXPECT_EQ(HeadlessBackend::Run(options,
                                       [&] {
                                           FrameLoop::Add(FramePhase::Update, [&] {
                                               if (quitAt < 0 && BackendLoop::FramesRun() == 3) {
                                                   quitAt = BackendLoop::FramesRun();
                                                   Application::Quit();
                                               } else if (quitAt >= 0 && remaining > 0) {
                                                   --remaining;
                                               }
                                           });
                                       }),
                  kBackendOk);
        BackendLoop::SetQuitHold({}, 0.0);
        const long after = BackendLoop::FramesRun() - quitAt - 1;
        EXPECT_GE(after, c.expectAtLeast);
        EXPECT_LE(after, c.expectAtMost);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), 3.0);
        Application::ResetFacts();
        FrameLoop::Reset();
    }
}
