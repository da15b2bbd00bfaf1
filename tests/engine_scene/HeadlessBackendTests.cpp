/*
 * Drives a TestWorld without a window and checks its clock, its bounded stepping and the log entry
 * left by a failed task that nobody awaits.
 */
#include <gtest/gtest.h>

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
