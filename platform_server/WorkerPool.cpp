/*
 * Runs submitted jobs on threads that share one queue under one mutex: Submit() appends and wakes
 * a thread, Work() takes from the front, and Stop() sets `stopping`, after which Submit() refuses
 * and Work() returns.
 */
#include "platform_server/WorkerPool.h"

namespace platform_server {

WorkerPool::WorkerPool(std::size_t count, std::size_t maxQueued) : maxQueued(maxQueued) {
    threads.reserve(count);
    for (std::size_t i = 0; i < count; ++i) threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    Stop();
}

bool WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        if (stopping || queue.size() >= maxQueued) return false;
        queue.push_back(std::move(job));
    }
    wake.notify_one();
    return true;
}

void WorkerPool::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    for (auto& thread : threads)
        if (thread.joinable()) thread.join();
}

void WorkerPool::Work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // Run without the lock, so that other threads can take jobs and Submit() is not held up
        // meanwhile.
        job();
    }
}

}  // namespace platform_server
