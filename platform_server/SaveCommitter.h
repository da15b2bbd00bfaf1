#pragma once
// Group commit of research saves. Saves that arrive together are stored in one transaction, so that
// many players' rows share one commit instead of each paying for its own; each caller still gets
// its answer only after the transaction with its rows committed.
//
// The first caller with nothing committing leads: it waits, at most `maxWait`, while other saves
// are still being read (Arrive() counts them), then stores everything queued in one SaveAll.
// Callers that come while a group commits queue for the next one, which starts at once when the
// store takes more than one transaction at a time (ConcurrentSaveTransactions) and one of those
// is free, else when a group has committed. When a group's transaction
// fails, each caller's saves are stored again on their own, so that one failing save takes down
// none of the others and every caller gets the answer its own saves earned.
#include "platform_server/PlatformStore.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <vector>

namespace platform_server {

class SaveCommitter {
public:
    // A save being read; a leader waits for it (up to maxWait) before committing. Commit() or
    // destruction ends it.
    class Arrival {
    public:
        explicit Arrival(SaveCommitter* committer) : committer(committer) {}
        ~Arrival();
        Arrival(Arrival&& other) noexcept : committer(other.committer) { other.committer = nullptr; }
        Arrival(const Arrival&) = delete;
        Arrival& operator=(const Arrival&) = delete;
        Arrival& operator=(Arrival&&) = delete;

    private:
        friend class SaveCommitter;
        SaveCommitter* committer;
    };

    // A group stops waiting once it holds this many saves.
    static constexpr std::size_t kMaxGroupSaves = 2000;

    SaveCommitter(PlatformStore& store, std::chrono::microseconds maxWait)
        : store(store),
          maxWait(maxWait),
          maxGroups(std::max<std::size_t>(1, store.ConcurrentSaveTransactions())) {}

    Arrival Arrive();
    // Stores `saves` in one transaction (shared with other callers' saves) and returns their
    // results, in order, once it committed. Throws what the store threw when they were stored alone.
    std::vector<SaveResult> Commit(std::vector<SaveRequest> saves, Arrival& arrival);

    // Transactions committed and saves stored through them since the start (for tests and benches).
    std::size_t Transactions() const;
    std::size_t Saves() const;

private:
    struct Unit {
        std::vector<SaveRequest> saves;
        std::vector<SaveResult> results;
        std::exception_ptr error;
        bool done = false;
        bool leads = false;  // handed the lead of the next group
        // Each caller is woken alone: when its group committed, or to lead the next one.
        std::condition_variable wake;
    };

    void Leave(Arrival& arrival);  // with `mutex` held
    void Lead(std::unique_lock<std::mutex>& lock);
    void Store(const std::vector<Unit*>& group);

    PlatformStore& store;
    const std::chrono::microseconds maxWait;
    const std::size_t maxGroups;  // groups being stored at once

    mutable std::mutex mutex;
    std::condition_variable leaderWake;  // the leader waits for the saves still being read
    std::vector<Unit*> queue;
    std::size_t queuedSaves = 0;
    std::size_t reading = 0;  // Arrivals not yet committed or gone
    bool gathering = false;   // a leader waits for the saves of its group
    std::size_t groups = 0;   // groups being gathered or stored
    std::size_t transactions = 0;
    std::size_t stored = 0;
};

}  // namespace platform_server
