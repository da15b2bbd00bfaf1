#pragma once
// The durable outbox of one user's table rows, in "<user folder>/outbox/":
//
//     00000000000000000001.rows   the rows committed in one frame, one JSON row per line
//     state.json                  the next row number and what was refused because the outbox was full
//     dead/00000000000000000007.json   a row the service refused for good, with the reason
//
// A row is staged when it is saved and committed with the other rows of its frame as one new file
// (one atomic write per frame at most). It leaves the outbox only when the service accepted it
// (Accept) or refused it for good (DeadLetter, which keeps it in "dead/"). A file is deleted when
// all its rows have left; a crash before that resends rows the service already has, which their
// idempotency keys make harmless. Files that cannot be read are set aside and logged; their
// readable rows stay pending.
//
// Bounds: at most Limits::maxRows rows and Limits::maxBytes bytes of row text are pending; past
// that a new row is refused (the oldest rows are kept), counted and the count kept in state.json.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "research_client/OutboxRow.h"

namespace Orv::DataCollection {

class ResearchOutbox {
public:
    struct Limits {
        std::size_t maxRows = 50000;
        std::size_t maxBytes = 32u * 1024u * 1024u;
    };

    // Main-thread cost of the commits (one per frame that saved rows).
    struct CommitStats {
        long commits = 0;
        long failedCommits = 0;
        std::size_t rowsCommitted = 0;
        double lastSeconds = 0.0;
        double maxSeconds = 0.0;
        double totalSeconds = 0.0;
    };

    // After this many commits in a row have failed, staged rows are sent from memory rather than
    // held back behind a disk that does not take them.
    static constexpr int kCommitFailuresBeforeSendingFromMemory = 3;

    // Reads what earlier runs left in the user's folder ("OrvLocalStorageForDataCollection/<user>/").
    // `keyPrefix` makes the idempotency keys of this process unique among all installations.
    ResearchOutbox(std::string userFolder, Limits limits, std::string keyPrefix);

    // Stages a row for this frame's commit and gives it its number and key. Nothing when the
    // outbox is full: the row is refused and counted.
    const OutboxRow* Add(OutboxRow row);

    bool NeedsCommit() const { return stagedCount_ > 0 || stateDirty_; }
    // Writes the staged rows as one file (and the state when it changed). False when the disk
    // refused; the rows stay staged for the next commit.
    bool Commit();

    // The oldest pending row that may be sent (committed, or staged while commits keep failing).
    const OutboxRow* Front() const;
    // The front row `seq` is done: removed, and its file deleted once all its rows are done.
    bool Accept(std::uint64_t seq);
    // The front row `seq` goes to "dead/" with the reason. False (nothing changes) when that
    // file cannot be written.
    bool DeadLetter(std::uint64_t seq, const std::string& reason, long httpStatus);

    std::size_t PendingRows() const { return entries_.size(); }
    std::size_t PendingBytes() const { return pendingBytes_; }
    std::uint64_t DroppedRows() const { return droppedRows_; }
    std::uint64_t DroppedBytes() const { return droppedBytes_; }
    std::size_t LoadedRows() const { return loadedRows_; }
    const std::string& UserFolder() const { return userFolder_; }
    std::string Folder() const { return userFolder_ + "outbox/"; }
    const CommitStats& Stats() const { return stats_; }

    static std::string SegmentName(std::uint64_t firstSeq);
    static bool IsSegmentName(const std::string& name);

private:
    struct Entry {
        OutboxRow row;
        std::size_t bytes = 0;
        std::string segment;  // empty while staged
    };

    void Load();
    void LoadSegment(const std::string& name);
    void LoadState();
    void ScanDeadLetters();
    void Remove(std::uint64_t seq);
    std::string StateText() const;

    std::string userFolder_;
    Limits limits_;
    std::string keyPrefix_;
    std::deque<Entry> entries_;
    std::map<std::string, std::size_t> rowsLeftInSegment_;
    std::size_t stagedCount_ = 0;
    std::size_t pendingBytes_ = 0;
    std::size_t loadedRows_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t droppedRows_ = 0;
    std::uint64_t droppedBytes_ = 0;
    std::uint64_t droppedThisRun_ = 0;
    bool stateDirty_ = false;
    int commitFailuresInARow_ = 0;
    CommitStats stats_;
};

}  // namespace Orv::DataCollection
