#pragma once
// A fixed set of threads that run submitted jobs in order of arrival, with a bounded queue: when it
// is full Submit() says so at once instead of letting work pile up without end.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform_server {

class WorkerPool {
public:
    WorkerPool(std::size_t threads, std::size_t maxQueued);
    ~WorkerPool();  // Stop()
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False when the queue is full or the pool is stopping; the job is not run then.
    bool Submit(std::function<void()> job);
    // Lets the jobs now running finish, drops the queued ones, and joins the threads.
    void Stop();
    std::size_t Threads() const { return threads.size(); }

private:
    void Work();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    std::vector<std::thread> threads;
    std::size_t maxQueued;
    bool stopping = false;
};

}  // namespace platform_server
