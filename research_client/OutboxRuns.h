#pragma once
// The research outboxes of one user's folder, one per run of the game:
//
//     <user folder>/outbox/<run>/   a ResearchOutbox; <run> is "<UTC start time>-<random>"
//
// Each run writes its rows into a folder of its own that it holds locked (FolderLock) for as long
// as it lives, so two games on one data folder never write over each other's files. At opening,
// the folders of runs that have ended (their lock is free) are taken over: their rows are sent
// before this run's, oldest run first, each under the research session of the run that saved
// them (kept in its folder), and a folder is deleted once it is done. A folder still locked
// belongs to a game that is running, which sends its rows itself. Rows an older version left
// directly in "outbox/" are taken over the same way.
//
// In the browser every tab works on its own copy of the folder (restored from IndexedDB when it
// opens), where the lock is always granted: each tab still writes only its own run's files, and
// a second tab of the same site opened while the first runs may send rows of the first too,
// under their keys, which the service stores once.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "research_client/ResearchOutbox.h"

namespace Orv::DataCollection {

class OutboxRuns {
public:
    OutboxRuns(std::string userFolder, ResearchOutbox::Limits limits, std::string keyPrefix);

    const std::string& UserFolder() const { return userFolder_; }
    std::string RunsFolder() const { return userFolder_ + "outbox/"; }
    const std::string& RunId() const { return runId_; }

    // This run's outbox.
    const std::shared_ptr<ResearchOutbox>& Current() const { return current_; }
    bool IsCurrent(const ResearchOutbox& outbox) const { return &outbox == current_.get(); }
    // Stages a row in this run's outbox, within the bounds shared with the runs taken over.
    const OutboxRow* Add(OutboxRow row);

    // The outbox whose front row goes next: runs taken over first (oldest first), then this one.
    // Runs taken over that are done are deleted on the way. Nothing when no row may be sent.
    std::shared_ptr<ResearchOutbox> NextToSend();
    // The runs taken over that still have rows.
    const std::vector<std::shared_ptr<ResearchOutbox>>& Earlier() const { return earlier_; }

    // Over this run and the runs taken over.
    std::size_t PendingRows() const;
    std::size_t StoredRows() const;
    std::size_t MemoryOnlyRows() const;
    std::uint64_t DroppedRows() const;
    // This run's commits.
    const ResearchOutbox::CommitStats& Stats() const { return current_->Stats(); }

    // Commits whatever is not on disk yet (this run's rows and any run's state) and waits for the
    // disk (bounded): quit, pause, page unload, a change of user.
    void CommitAll();
    // Hands it to the durable writer without waiting (the end of a frame).
    void BeginCommitAll();
    // Takes the outcome of the writes that are done (every frame).
    void Poll();
    // Deletes this run's folder when nothing of it is left (at exit).
    void RemoveCurrentIfDone() { current_->RemoveFolderIfDone(); }

    // "<UTC time>-<8 hex digits>".
    static bool IsRunName(const std::string& name);

private:
    void TakeOverEndedRuns();

    std::string userFolder_;
    ResearchOutbox::Limits limits_;
    std::string keyPrefix_;
    std::string runId_;
    std::shared_ptr<ResearchOutbox> current_;
    std::vector<std::shared_ptr<ResearchOutbox>> earlier_;
};

}  // namespace Orv::DataCollection
