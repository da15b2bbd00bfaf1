/*
 * Checks how WaitForServerResponse reports a task through its states: pending, finished, failed,
 * or failed before the wait was made. The tests hold the task's source, so they choose the moment
 * it ends, and no request is sent. Reading the state needs no frame, but a routine that awaits the
 * object resumes only as frames are ticked. A server's refusal counts as a successful wait; only
 * an exception makes success() false.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "WebServiceFixture.h"
#include "core/NetworkException.h"
#include "core/WaitForServerResponse.h"
#include "engine/async/Routine.h"
#include "engine/async/TaskCompletionSource.h"

using namespace Orv;

namespace {

class WaitForServerResponseTest : public Orv::testing::WebServiceTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Tick(1.0 / 60.0);
    }
    template <class T>
    static std::exception_ptr Failure(T failure) {
        // The exception is stored by its static type T. Callers must pass the concrete type, or
        // the part that makes it a NetworkException would be sliced off.
        return std::make_exception_ptr(failure);
    }
};

ServerResponse<> Envelope(bool success, std::string message) {
    ServerResponse<> r;
    r.success = success;
    r.message = std::move(message);
    return r;
}

}  // namespace

TEST_F(WaitForServerResponseTest, ARoutineWaitsUntilTheResponseArrives) {
    engine::TaskCompletionSource<ServerResponse<>> source;
    WaitForServerResponse<> wait(source.GetTask());
    int resumed = 0;
    auto routine = engine::Routine::Start([&]() -> engine::Task<void> {
        co_await wait;
        ++resumed;
    });
    Frames(3);
    EXPECT_TRUE(wait.keepWaiting());
    EXPECT_EQ(resumed, 0);

    // The wait is complete as soon as the result is set, before any frame runs. The routine
    // resumes in the frames that follow.
    source.SetResult(Envelope(false, "refused"));
    EXPECT_TRUE(wait.completed());
    // A refusal is still a completed wait without a failure.
    EXPECT_TRUE(wait.success());
    EXPECT_EQ(wait.message(), "refused");
    Frames(2);
    // Two frames have passed since the result, so this also shows that the routine is not resumed
    // twice.
    EXPECT_EQ(resumed, 1);
}

TEST_F(WaitForServerResponseTest, FailuresAndFinishedTasks) {
    // The source carries ServerResponse<int> while the wait is untyped, so an untyped wait also
    // accepts tasks with another data type.
    engine::TaskCompletionSource<ServerResponse<int>> source;
    WaitForServerResponse<> pending(source.GetTask());
    source.SetException(Failure(NetworkException("offline")));
    EXPECT_TRUE(pending.completed());
    EXPECT_FALSE(pending.success());
    EXPECT_THROW(std::rethrow_exception(pending.error()), NetworkException);

    WaitForServerResponse<> finished(engine::FromResult(Envelope(true, "ok")));
    EXPECT_TRUE(finished.completed());
    EXPECT_EQ(finished.message(), "ok");
    EXPECT_FALSE(finished.keepWaiting());

    // A task that already failed raises its failure to whoever makes the wait.
    engine::TaskCompletionSource<ServerResponse<>> failed;
    failed.SetException(Failure(std::runtime_error("[Server error] no")));
    // The exception comes out of the constructor here, unlike the pending case above, where it is
    // kept in error() for later.
    EXPECT_THROW(WaitForServerResponse<>{failed.GetTask()}, std::runtime_error);
}

TEST_F(WaitForServerResponseTest, TypedWaitsExposeTheEnvelope) {
    engine::TaskCompletionSource<ServerResponse<std::string>> source;
    WaitForServerResponse<std::string> wait(source.GetTask());
    // Before the answer arrives, data() and message() are empty, so callers must test them before
    // reading through them.
    EXPECT_FALSE(wait.data());
    EXPECT_FALSE(wait.message());
    EXPECT_FALSE(wait.success());

    ServerResponse<std::string> answer;
    answer.success = true;
    answer.message = "m";
    // The data is text that happens to hold JSON. It must arrive unchanged, not parsed.
    answer.data = "{\"doc\": 1}";
    source.SetResult(answer);
    EXPECT_TRUE(wait.completed());
    EXPECT_TRUE(wait.success());
    EXPECT_EQ(*wait.data(), "{\"doc\": 1}");
    EXPECT_EQ(*wait.message(), "m");

    engine::TaskCompletionSource<ServerResponse<std::string>> failing;
    WaitForServerResponse<std::string> failed(failing.GetTask());
    failing.SetException(Failure(std::runtime_error("boom")));
    EXPECT_TRUE(failed.completed());
    EXPECT_FALSE(failed.success());
    EXPECT_FALSE(failed.response());
    EXPECT_TRUE(failed.error());
}

TEST_F(WaitForServerResponseTest, TheWaitMayDieFirst) {
    engine::TaskCompletionSource<ServerResponse<>> source;
    { WaitForServerResponse<> wait(source.GetTask()); }
    source.SetResult(Envelope(true, ""));  // the task runs on to its end; nothing is left to touch
    Frames(1);
}
