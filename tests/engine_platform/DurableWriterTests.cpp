/*
 * These tests drive the background writer from two sides: one gives a writer of its own hand-made
 * jobs, the other sends files through PersistentData and the shared writer. In both, submitting
 * yields a ticket, which later fetches that job's result through Wait or Take. The first test
 * holds the writer's thread at a gate so that the queue fills to a known depth. The second flushes
 * before it changes files by hand or looks at results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/DurableWriter.h"
#include "engine/platform/PersistentData.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(DurableWriter, RunsJobsInOrderRefusesPastItsBoundAndFinishesTheQueueWhenItEnds) {
    // The gate, the results and the tickets are declared outside the block because the writer
    // still runs jobs that refer to them while it ends.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::vector<int> done;  // written by the writer's thread only, read after it ends
    std::vector<DurableWriter::Ticket> tickets;
    {
        DurableWriter writer(3);
        // Job 1 must have left the queue before the next submits. Were it still waiting, it would
        // take one of the 3 places, and the submit of job 4 would come back empty.
        std::atomic<bool> running{false};
        tickets.push_back(*writer.Submit([&, open](std::string*) {
            running = true;
            open.wait();
            done.push_back(1);
            return true;
        }));
        // The first job runs (held at the gate); two more fill the queue.
        while (!running) std::this_thread::yield();
        tickets.push_back(*writer.Submit([&](std::string* error) {
            done.push_back(2);
            *error = "disk full";
            return false;
        }));
        tickets.push_back(*writer.Submit([&](std::string*) {
            done.push_back(3);
            return true;
        }));
        tickets.push_back(*writer.Submit([&](std::string*) {
            done.push_back(4);
            return true;
        }));
        // One job runs and three wait, so the fifth submit finds no place. Until the gate opens,
        // the checks must be EXPECTs: an ASSERT would return with job 1 still held, and the
        // writer's end would wait for it for ever.
        EXPECT_FALSE(writer.Submit([](std::string*) { return true; })) << "the queue holds 3";
        EXPECT_FALSE(writer.Take(tickets[0])) << "not done yet";
        EXPECT_FALSE(writer.Flush(10ms));
        gate.set_value();
        const auto second = writer.Wait(tickets[1], 5s);
        ASSERT_TRUE(second);
        EXPECT_FALSE(second->ok);
        EXPECT_EQ(second->error, "disk full");
        EXPECT_FALSE(writer.Take(tickets[1])) << "a result is handed out once";
        ASSERT_TRUE(writer.Flush(5s));
        EXPECT_TRUE(writer.Take(tickets[0])->ok);
        // The sleep makes it likely that job 5 is unfinished when the block closes.
        tickets.push_back(*writer.Submit([&](std::string*) {
            std::this_thread::sleep_for(20ms);
            done.push_back(5);
            return true;
        }));
    }  // ends with a job queued: it is done before the thread is joined
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4, 5}));
}

using DurableWriterFiles = testing::PlatformTest;

TEST_F(DurableWriterFiles, WritesInTheBackgroundAndStopsAChainAtItsFirstFailure) {
    auto& writer = DurableWriter::Shared();
    const auto chain = DurableWriter::NewChain();
    const auto created = *PersistentData::WriteTextInBackground("runs/a.rows", "one\n", chain);
    const auto appended = *PersistentData::AppendTextInBackground("runs/a.rows", "two\n", chain);
    // Appending to a file that is not there fails (it would not be in its folder for sure).
    const auto refused = *PersistentData::AppendTextInBackground("runs/b.rows", "x\n", chain);
    // The refused append must have run before b.rows is created below, or it would find the file
    // and succeed.
    ASSERT_TRUE(writer.Flush(5s));
    Put(data / "runs" / "b.rows", "");
    // The file exists now, so this append could work by itself; the chain's earlier failure is
    // what refuses it.
    const auto after = *PersistentData::AppendTextInBackground("runs/b.rows", "three\n", chain);
    // No chain is passed here, so the error is about this path and not about the earlier failure.
    const auto outside = *PersistentData::WriteTextInBackground("../escape", "x");
    ASSERT_TRUE(writer.Flush(5s));
    EXPECT_TRUE(writer.Take(created)->ok);
    EXPECT_TRUE(writer.Take(appended)->ok);
    EXPECT_NE(writer.Take(refused)->error.find("Cannot append to"), std::string::npos);
    EXPECT_NE(writer.Take(after)->error.find("an earlier write of"), std::string::npos);
    EXPECT_EQ(writer.Take(outside)->error, "the path leaves the data folder");
    EXPECT_EQ(PersistentData::ReadText("runs/a.rows"), "one\ntwo\n");
    EXPECT_EQ(PersistentData::ReadText("runs/b.rows"), "") << "nothing after the failed record";
}

}  // namespace
}  // namespace engine
