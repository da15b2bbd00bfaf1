/*
 * Checks when a routine started by a component ends: on destruction of the component, on
 * deactivation of its object or on request, but not when the component is merely disabled. Ticker
 * supplies an endless routine whose counter shows in how many frames it ran.
 */
#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/scene/Component.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using test_support::LogRecorder;
using test_support::TestWorld;

namespace {

// Counts frames in a routine until stopped.
class Ticker : public Component {
public:
    int ticks = 0;
    Routine routine;
    void Begin() {
        routine = StartRoutine([this]() -> Task<void> {
            for (;;) {
                // Waiting comes before counting, so Begin alone leaves ticks at 0 and three
                // stepped frames give exactly 3.
                co_await NextFrame();
                ++ticks;
            }
        });
    }
};

}  // namespace

TEST(ComponentRoutine, StopsWhenItsComponentIsDestroyed) {
    TestWorld world;
    auto* ticker = world.CreateWith<Ticker>("Ticker");
    ticker->Begin();
    world.StepFrames(3);
    EXPECT_EQ(ticker->ticks, 3);
    // The handle is copied because the component that holds it is gone after the next frame step.
    Routine routine = ticker->routine;
    Destroy(ticker);
    world.StepFrames(3);
    EXPECT_FALSE(routine.IsRunning());
    // No wait may be left in the scheduler, since resuming it would touch the destroyed component.
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST(ComponentRoutine, StopsWhenItsObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    TestWorld world;
    auto* ticker = world.CreateWith<Ticker>("Ticker");
    ticker->Begin();
    ticker->SetEnabled(false);
    world.StepFrames(2);
    EXPECT_EQ(ticker->ticks, 2) << "a disabled component's routines go on";

    ticker->gameObject()->SetActive(false);
    world.StepFrames(2);
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_FALSE(ticker->routine.IsRunning());
    ticker->gameObject()->SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(ticker->ticks, 2) << "reactivation does not restart it";
}

TEST(ComponentRoutine, CannotStartOnAnInactiveObjectAndStopsOnRequest) {
    TestWorld world;
    LogRecorder log;
    auto* ticker = world.CreateWith<Ticker>("Ticker");
    ticker->gameObject()->SetActive(false);
    ticker->Begin();
    // A refused start gives an invalid handle and a log entry, with no exception.
    EXPECT_FALSE(ticker->routine.valid());
    EXPECT_TRUE(log.Contains(LogSeverity::Error, "\"Ticker\" (Ticker) is inactive"));

    ticker->gameObject()->SetActive(true);
    ticker->Begin();
    world.StepFrames(1);
    ticker->StopRoutine(ticker->routine);
    // These frames would raise the count to 3 if the routine were still running.
    world.StepFrames(2);
    EXPECT_EQ(ticker->ticks, 1);
}
