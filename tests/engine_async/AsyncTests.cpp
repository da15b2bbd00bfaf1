/*
 * These tests drive coroutines by hand: a test starts a task or routine, ticks the frame loop a
 * known number of times, and checks what ran and in which order. No real time passes, because each
 * tick is told its length, so waits end on exact frames. The loop, the scheduler and the handler
 * for unobserved failures are global, so the fixture resets the loop and swaps the handler around
 * each test. Coroutines here capture test locals by reference, which makes the lifetime of
 * closures and callbacks matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Routine.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WhenAll.h"

using namespace engine;

namespace {

// At this step a wait of 0.5 s is 30 frames.
constexpr double kStep = 1.0 / 60.0;

class Async : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        // A failure that no awaiter takes ends up in `unobserved`, so tests can assert both that
        // it was reported and that it was not.
        TaskFailures::SetUnobservedHandler(
            [this](std::exception_ptr e) { unobserved.push_back(TaskFailures::Describe(e)); });
    }
    void TearDown() override {
        FrameLoop::Reset();
        // The handler set in SetUp captures this fixture and must not outlive it.
        TaskFailures::SetUnobservedHandler({});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::Tick(kStep);
    }
    // Frames until `done` or `limit`, returning how many ran.
    template <typename F>
    int FramesUntil(F done, int limit = 1000) {
        // `done` is asked before the first tick, so something already finished gives 0. A wait
        // that never ends gives `limit` instead of hanging the test.
        int n = 0;
        while (!done() && n < limit) {
            FrameLoop::Tick(kStep);
            ++n;
        }
        return n;
    }
    std::vector<std::string> unobserved;
};

// It never suspends, so the whole body runs inside the call.
Task<int> Answer() {
    co_return 42;
}

Task<int> Fails() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Task<int> AddLater(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

}  // namespace

TEST_F(Async, EagerTaskCompletesWithoutFrames) {
    auto t = Answer();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 42);
}

TEST_F(Async, FailureTravelsToTheAwaiter) {
    std::string caught;
    // The closure is named because the coroutine reads its captures through the lambda object
    // after every resume.
    auto body = [&]() -> Task<void> {
        try {
            co_await Fails();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    auto outer = body();
    Frames(2);
    EXPECT_TRUE(outer.IsCompleted());
    EXPECT_EQ(caught, "boom");
    // Awaiting the task counts as observing its failure, even though the exception was caught.
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(Async, DroppedFailingTaskIsReported) {
    { auto dropped = Fails(); }  // nobody awaits it; it runs on
    // Destroying the Task neither cancelled the coroutine nor failed it; the throw comes only once
    // a frame resumes it.
    EXPECT_TRUE(unobserved.empty());
    Frames(2);
    ASSERT_EQ(unobserved.size(), 1u);
    EXPECT_EQ(unobserved[0], "boom");
}

TEST_F(Async, DelaysResumeAfterTheRightNumberOfFixedFrames) {
    struct Case {
        double seconds;
        float timeScale;
        bool realtime;
        int frames;
    };
    for (auto c : std::vector<Case>{
             {0.5, 1.0f, false, 30},
             {1.0, 1.0f, false, 60},
             {0.5, 0.5f, false, 60},  // scaled time runs at half speed
             {0.5, 0.5f, true, 30},   // real time does not care
             {0.0, 1.0f, false, 0},   // no wait at all
         }) {
        FrameLoop::Reset();
        // At scale 0.5 each frame adds 1/120 s of scaled time, so 0.5 s takes 60 frames, while
        // RealtimeDelay still takes 30. For 0 s the body finishes inside the call and FramesUntil
        // returns 0.
        Time::setTimeScale(c.timeScale);
        bool done = false;
        auto body = [&]() -> Task<void> {
            if (c.realtime)
                co_await RealtimeDelay(c.seconds);
            else
                co_await Delay(c.seconds);
            done = true;
        };
        auto t = body();
        EXPECT_EQ(FramesUntil([&] { return done; }), c.frames) << c.seconds << " s at scale " << c.timeScale;
    }
}

TEST_F(Async, NextFrameAndEndOfFrameOrder) {
    std::vector<std::string> order;
    int updateId = FrameLoop::Add(FramePhase::Update, [&] { order.push_back("update"); });
    FrameLoop::Add(FramePhase::Render, [&] { order.push_back("render"); });
    auto body = [&]() -> Task<void> {
        // Without a phase, NextFrame resumes after the Update callbacks and before Render;
        // EndOfFrame then resumes after Render in the same frame.
        co_await NextFrame();
        order.push_back("next-frame");
        co_await EndOfFrame();
        order.push_back("end-of-frame");
    };
    auto t = body();
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "next-frame", "render", "end-of-frame"}));
    FrameLoop::Remove(updateId);
}

TEST_F(Async, CompletionSourceResumesEveryAwaiterInOrder) {
    TaskCompletionSource<int> source;
    std::vector<int> got;
    // A coroutine lambda must outlive its frame: keep the closures named.
    auto times = [&](int factor) -> Task<void> { got.push_back(co_await source * factor); };
    auto a = times(1);
    auto b = times(10);
    EXPECT_TRUE(got.empty());
    // Both awaiters run before SetResult returns, with no frame in between. co_await binds tighter
    // than `*`, so the second pushes 3 * 10 = 30.
    source.SetResult(3);
    EXPECT_EQ(got, (std::vector<int>{3, 30}));
    EXPECT_FALSE(source.TrySetResult(4));

    TaskCompletionSource<void> failing;
    auto c = failing.GetTask();
    failing.SetException(std::make_exception_ptr(std::runtime_error("refused")));
    ASSERT_TRUE(c.IsFaulted());
    EXPECT_THROW(c.GetResult(), std::runtime_error);
}

TEST_F(Async, WhenAllWaitsForEveryTaskAndKeepsOrder) {
    std::vector<Task<int>> tasks;
    tasks.push_back(AddLater(1, 2));
    tasks.push_back(Answer());
    auto all = WhenAll(std::move(tasks));
    EXPECT_FALSE(all.IsCompleted());
    Frames(1);
    ASSERT_TRUE(all.IsCompleted());
    // Answer was finished before AddLater, yet its 42 comes second: results follow the order of
    // the list, not of completion.
    EXPECT_EQ(all.GetResult(), (std::vector<int>{3, 42}));
}

TEST_F(Async, StoppedRoutineNeverRunsAgainNorDoesWhatItAwaits) {
    int outerSteps = 0, innerSteps = 0;
    auto inner = [&]() -> Task<void> {
        for (;;) {
            co_await NextFrame();
            ++innerSteps;
        }
    };
    auto routine = Routine::Start([&]() -> Task<void> {
        co_await inner();
        ++outerSteps;
    });
    Frames(3);
    EXPECT_EQ(innerSteps, 3);
    // Stopping the outer routine must also withdraw the wait of the coroutine it awaits, or
    // `inner` would keep counting.
    routine.Stop();
    EXPECT_FALSE(routine.IsRunning());
    Frames(3);
    EXPECT_EQ(innerSteps, 3);
    EXPECT_EQ(outerSteps, 0);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(Async, RoutineStoppingItselfEndsAtEndOfFrame) {
    int steps = 0;
    // Declared before it is assigned because the body refers to it. The body first uses it on the
    // second frame, well after Start has returned.
    Routine self;
    self = Routine::Start([&]() -> Task<void> {
        for (;;) {
            co_await NextFrame();
            ++steps;
            if (steps == 2) self.Stop();
        }
    });
    Frames(5);
    EXPECT_EQ(steps, 2);
}

TEST_F(Async, FailingRoutineIsReported) {
    auto routine = Routine::Start([]() -> Task<void> {
        co_await Delay(0.1);
        throw std::runtime_error("routine broke");
    });
    // The delay of 0.1 s ends after 6 frames, so 10 leave room for the throw.
    Frames(10);
    EXPECT_FALSE(routine.IsRunning());
    ASSERT_EQ(unobserved.size(), 1u);
    EXPECT_EQ(unobserved[0], "routine broke");
}

TEST_F(Async, WaitUntilChecksOncePerFrame) {
    int checks = 0;
    bool open = false, passed = false;
    auto body = [&]() -> Task<void> {
        co_await WaitUntil([&] {
            ++checks;
            return open;
        });
        passed = true;
    };
    auto t = body();
    Frames(3);
    EXPECT_FALSE(passed);
    open = true;
    Frames(1);
    EXPECT_TRUE(passed);
    // One check at the call, three while closed and one that finds it open make 5.
    EXPECT_EQ(checks, 5);  // once when awaited, then once a frame
}

TEST_F(Async, FrameLoopCallbacksMayAddAndRemoveCallbacksWhileAPhaseRuns) {
    std::vector<std::string> order;
    // Captured by reference, since the id exists only after the first callback has been added.
    int second = 0;
    FrameLoop::Add(FramePhase::Update, [&] {
        order.push_back("first");
        FrameLoop::Remove(second);  // removed before its turn: it must not run
        FrameLoop::Add(FramePhase::Update, [&] { order.push_back("added"); });
    });
    second = FrameLoop::Add(FramePhase::Update, [&] { order.push_back("second"); });
    FrameLoop::Add(
        FramePhase::Update, [&] { order.push_back("late"); }, 10);
    FrameLoop::Add(
        FramePhase::Update, [&] { order.push_back("early"); }, -10);
    Frames(1);
    // Lower order values run earlier, and the default falls between -10 and 10. "added" is missing
    // because a callback added during a phase waits for the next frame.
    EXPECT_EQ(order, (std::vector<std::string>{"early", "first", "late"}));
    // The second frame adds another "added", which again has to wait, so only one shows up below.
    order.clear();
    FrameLoop::Tick(kStep);
    // The callback added in the first frame runs from the next one, in insertion order among equals.
    EXPECT_EQ(order, (std::vector<std::string>{"early", "first", "added", "late"}));
}

TEST_F(Async, ResetTellsTheSubsystemsThatAskedToKnow) {
    int resets = 0;
    int id = FrameLoop::OnReset([&] { ++resets; });
    FrameLoop::Reset();
    EXPECT_EQ(resets, 1);
    // TearDown resets the loop again when `resets` no longer exists, so the listener has to go
    // first.
    FrameLoop::RemoveOnReset(id);
    FrameLoop::Reset();
    EXPECT_EQ(resets, 1);
}

TEST_F(Async, WaitsGivenAPhaseResumeAtItsEndFromTheNextFrame) {
    std::vector<std::string> order;
    FrameLoop::Add(FramePhase::EarlyUpdate, [&] { order.push_back("early-update"); });
    FrameLoop::Add(FramePhase::Update, [&] { order.push_back("update"); });
    bool open = false;
    auto body = [&]() -> Task<void> {
        co_await NextFrame(FramePhase::EarlyUpdate);
        order.push_back("next-frame");
        co_await WaitUntil([&] { return open; }, FramePhase::EarlyUpdate);
        order.push_back("open");
    };
    // Awaited inside a frame before its phase, it still waits for the next frame.
    std::optional<Task<void>> t;
    FrameLoop::Add(FramePhase::Input, [&] {
        if (!t) t = body();
    });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"early-update", "update"}));
    order.clear();
    // In the first of these frames the body resumes and begins WaitUntil, which finds `open`
    // false; the second frame checks again and adds nothing.
    Frames(2);
    EXPECT_EQ(order,
              (std::vector<std::string>{"early-update", "next-frame", "update", "early-update", "update"}));
    order.clear();
    // The check comes at the end of EarlyUpdate, so "open" lands before "update" in the same
    // frame.
    open = true;
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"early-update", "open", "update"}));
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(Async, AStoppedRoutineWaitingInAPhaseIsNotResumedNorChecked) {
    int checks = 0, after = 0;
    auto routine = Routine::Start([&]() -> Task<void> {
        co_await WaitUntil(
            [&] {
                ++checks;
                return false;
            },
            FramePhase::LateUpdate);
        ++after;
    });
    Frames(2);
    EXPECT_EQ(checks, 3);  // when awaited, then once a frame
    EXPECT_EQ(Scheduler::PendingCount(), 1u);
    // The predicate refers to locals of this test, so a stopped wait must leave the scheduler
    // rather than merely be ignored.
    routine.Stop();
    Frames(2);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}
