/*
 * Lets one waiting caller store the saves of several callers at once. A caller announces itself
 * with Arrive(), reads its save, then queues a Unit in Commit() and either leads a group or sleeps
 * until its Unit is done. The mutex guards the queue, the counters and the hand-over of the lead,
 * and is released while the store works, so that new callers can queue meanwhile.
 */
#include "platform_server/SaveCommitter.h"

namespace platform_server {

SaveCommitter::Arrival::~Arrival() {
    // Commit() has already cleared the pointer, so only an Arrival that never reached it, such as
    // one whose save was refused while being read, is counted out here.
    if (!committer) return;
    std::lock_guard lock(committer->mutex);
    committer->Leave(*this);
}

SaveCommitter::Arrival SaveCommitter::Arrive() {
    std::lock_guard lock(mutex);
    ++reading;
    return Arrival(this);
}

void SaveCommitter::Leave(Arrival& arrival) {
    if (!arrival.committer) return;
    arrival.committer = nullptr;
    --reading;
    if (gathering && reading == 0) leaderWake.notify_one();
}

std::vector<SaveResult> SaveCommitter::Commit(std::vector<SaveRequest> saves, Arrival& arrival) {
    Unit unit;
    unit.saves = std::move(saves);
    std::unique_lock lock(mutex);
    // Leaving and queueing happen under one lock; otherwise a leader could see `reading` at 0 and
    // take the queue before this unit is in it.
    Leave(arrival);
    queue.push_back(&unit);
    queuedSaves += unit.saves.size();
    if (gathering && queuedSaves >= kMaxGroupSaves) leaderWake.notify_one();
    if (!gathering && groups < maxGroups) {
        gathering = true;
        ++groups;
        unit.leads = true;
    }
    while (!unit.done) {
        if (unit.leads) {
            unit.leads = false;
            Lead(lock);
        } else {
            unit.wake.wait(lock);
        }
    }
    if (unit.error) std::rethrow_exception(unit.error);
    return std::move(unit.results);
}

void SaveCommitter::Lead(std::unique_lock<std::mutex>& lock) {
    // Nobody else reading a save: committing at once costs a lone player no latency.
    leaderWake.wait_for(lock, maxWait, [this] { return reading == 0 || queuedSaves >= kMaxGroupSaves; });
    std::vector<Unit*> group;
    group.swap(queue);
    queuedSaves = 0;
    // From here a caller that comes may lead the next group, if the store takes one more.
    gathering = false;
    lock.unlock();
    Store(group);
    lock.lock();
    for (Unit* unit : group) {
        // The Unit lives on its caller's stack. Holding the mutex through the notify keeps that
        // caller from returning and destroying the condition variable too early.
        unit->done = true;
        unit->wake.notify_one();
    }
    --groups;
    // The first caller queued meanwhile leads the next group, unless one is being gathered.
    if (!queue.empty() && !gathering) {
        gathering = true;
        ++groups;
        queue.front()->leads = true;
        queue.front()->wake.notify_one();
    }
}

void SaveCommitter::Store(const std::vector<Unit*>& group) {
    std::size_t count = 0;
    for (const Unit* unit : group) count += unit->saves.size();
    std::size_t committed = 0;
    std::size_t savesCommitted = 0;
    try {
        std::vector<SaveResult> results;
        if (group.size() == 1) {
            results = store.SaveAll(group.front()->saves);
        } else {
            std::vector<SaveRequest> all;
            all.reserve(count);
            // Copied, not moved, because the fallback below needs each unit's saves intact.
            for (const Unit* unit : group) all.insert(all.end(), unit->saves.begin(), unit->saves.end());
            results = store.SaveAll(all);
        }
        std::size_t next = 0;
        for (Unit* unit : group) {
            // Results are cut up by position: units of 2, 1 and 3 saves get results 0-1, 2 and
            // 3-5.
            unit->results.assign(std::make_move_iterator(results.begin() + static_cast<std::ptrdiff_t>(next)),
                                 std::make_move_iterator(results.begin() + static_cast<std::ptrdiff_t>(
                                                                               next + unit->saves.size())));
            next += unit->saves.size();
        }
        committed = 1;
        savesCommitted = count;
    } catch (...) {
        // A lone caller gets the error at once, as a second try would only repeat the same
        // transaction.
        if (group.size() == 1) {
            group.front()->error = std::current_exception();
        } else {
            // Nothing of the group was stored: each caller's saves again, on their own.
            for (Unit* unit : group) {
                try {
                    unit->results = store.SaveAll(unit->saves);
                    ++committed;
                    savesCommitted += unit->saves.size();
                } catch (...) {
                    unit->error = std::current_exception();
                }
            }
        }
    }
    std::lock_guard lock(mutex);
    transactions += committed;
    stored += savesCommitted;
}

std::size_t SaveCommitter::Transactions() const {
    std::lock_guard lock(mutex);
    return transactions;
}

std::size_t SaveCommitter::Saves() const {
    std::lock_guard lock(mutex);
    return stored;
}

}  // namespace platform_server
