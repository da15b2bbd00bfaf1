#pragma once
// Durable writes (a file written atomically, a record appended and synced) done on one background
// thread that the engine owns, so that a frame never waits for the disk. Jobs run one at a time
// in the order they were submitted; the main thread submits one and learns of its end on a later
// frame by asking for its result (Take), never holding the lock while a job runs. The queue is
// bounded: a full queue refuses a job, and the caller tries again on a later frame.
//
// At exit (and on a fork) every job already submitted is finished first. In the browser there are
// no threads: a job runs inside Submit, and its result is there at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

namespace engine {

class DurableWriter {
public:
    using Ticket = std::uint64_t;
    // Does the write; false with *error filled when the disk refused it.
    using Job = std::function<bool(std::string* error)>;
    struct Result {
        bool ok = false;
        std::string error;
    };
    static constexpr std::size_t kQueueCapacity = 64;
    // The jobs that build one file record by record share one: once a job of it fails, those
    // after it fail without writing, so that nothing lands after a record that may be torn.
    using Chain = std::shared_ptr<std::atomic<bool>>;
    static Chain NewChain() { return std::make_shared<std::atomic<bool>>(false); }

    // The engine's writer, started on first use and joined at exit after its queue is done.
    static DurableWriter& Shared();

    explicit DurableWriter(std::size_t capacity = kQueueCapacity);
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    // Queues the job; nothing when the queue is full.
    std::optional<Ticket> Submit(Job job);
    // The job's result once it has run (handed out once), nothing while it waits or runs.
    std::optional<Result> Take(Ticket ticket);
    // Waits at most `timeout` for the job to end; its result, or nothing when it has not.
    std::optional<Result> Wait(Ticket ticket, std::chrono::milliseconds timeout);
    // Waits at most `timeout` until every job submitted so far has run. True when they have.
    bool Flush(std::chrono::milliseconds timeout);
    // Jobs queued or running.
    std::size_t Busy() const;

private:
    void Run();
    void StartLocked();
    bool DoneLocked(Ticket ticket) const { return results_.count(ticket) > 0; }

    struct Queued {
        Ticket ticket;
        Job job;
    };
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<Queued> queue_;
    std::unordered_map<Ticket, Result> results_;
    Ticket nextTicket_ = 1;
    // The ticket of the job running now (0: none).
    Ticket running_ = 0;
    bool stopping_ = false;
    std::unique_ptr<std::thread> thread_;

    friend struct DurableWriterFork;
};

}  // namespace engine
