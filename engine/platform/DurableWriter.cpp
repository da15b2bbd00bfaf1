#include "engine/platform/DurableWriter.h"

#include <exception>
#include <new>

#ifndef __EMSCRIPTEN__
#include <pthread.h>
#endif

namespace engine {

namespace {

DurableWriter::Result RunJob(const DurableWriter::Job& job) {
    DurableWriter::Result result;
    try {
        result.ok = job(&result.error);
    } catch (const std::exception& e) {
        result.ok = false;
        result.error = e.what();
    }
    if (!result.ok && result.error.empty()) result.error = "the write failed";
    return result;
}

}  // namespace

// A fork copies the memory of the writer, not its thread: the parent's jobs are finished before
// it forks (so the child neither loses nor repeats them), and the child starts a thread of its own
// when it first writes.
struct DurableWriterFork {
    static void Prepare() {
        auto& writer = DurableWriter::Shared();
        std::unique_lock lock(writer.mutex_);
        writer.done_.wait(lock, [&] { return writer.queue_.empty() && writer.running_ == 0; });
        lock.release();
    }
    static void Parent() { DurableWriter::Shared().mutex_.unlock(); }
    static void Child() {
        auto& writer = DurableWriter::Shared();
        // The thread is not in this process: its handle is let go of, never joined. The lock and
        // the conditions are made anew: the copies may still count the parent thread as waiting,
        // and a signal would wait for it forever.
        (void)writer.thread_.release();
        new (&writer.mutex_) std::mutex();
        new (&writer.work_) std::condition_variable();
        new (&writer.done_) std::condition_variable();
        writer.running_ = 0;
    }
};

DurableWriter& DurableWriter::Shared() {
    static DurableWriter writer;
#ifndef __EMSCRIPTEN__
    static const bool forkHandled = pthread_atfork(&DurableWriterFork::Prepare, &DurableWriterFork::Parent,
                                                   &DurableWriterFork::Child) == 0;
    (void)forkHandled;
#endif
    return writer;
}

DurableWriter::DurableWriter(std::size_t capacity) : capacity_(capacity) {}

DurableWriter::~DurableWriter() {
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        thread = std::move(thread_);
    }
    work_.notify_all();
    // The thread finishes the queue before it ends.
    if (thread && thread->joinable()) thread->join();
}

void DurableWriter::StartLocked() {
    if (thread_) return;
    thread_ = std::make_unique<std::thread>([this] { Run(); });
}

std::optional<DurableWriter::Ticket> DurableWriter::Submit(Job job) {
#ifdef __EMSCRIPTEN__
    // Nothing waits: the queue never holds a job.
    (void)capacity_;
    const Ticket ticket = nextTicket_++;
    results_.emplace(ticket, RunJob(job));
    return ticket;
#else
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= capacity_ || stopping_) return std::nullopt;
        StartLocked();
        ticket = nextTicket_++;
        queue_.push_back(Queued{ticket, std::move(job)});
    }
    work_.notify_one();
    return ticket;
#endif
}

void DurableWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        running_ = next.ticket;
        lock.unlock();
        Result result = RunJob(next.job);
        next.job = nullptr;
        lock.lock();
        running_ = 0;
        results_.emplace(next.ticket, std::move(result));
        done_.notify_all();
    }
}

std::optional<DurableWriter::Result> DurableWriter::Take(Ticket ticket) {
    std::lock_guard lock(mutex_);
    auto it = results_.find(ticket);
    if (it == results_.end()) return std::nullopt;
    Result result = std::move(it->second);
    results_.erase(it);
    return result;
}

std::optional<DurableWriter::Result> DurableWriter::Wait(Ticket ticket, std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(mutex_);
        done_.wait_for(lock, timeout, [&] { return DoneLocked(ticket); });
    }
    return Take(ticket);
}

bool DurableWriter::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const Ticket last = nextTicket_ - 1;
    // Every ticket up to `last` is done when none of them is queued or running.
    return done_.wait_for(lock, timeout, [&] {
        if (running_ != 0 && running_ <= last) return false;
        return queue_.empty() || queue_.front().ticket > last;
    });
}

std::size_t DurableWriter::Busy() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (running_ != 0 ? 1 : 0);
}

}  // namespace engine
