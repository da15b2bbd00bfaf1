#pragma once
// The durable outbox of one run's table rows: one folder, "<user folder>/outbox/<run>/" (see
// OutboxRuns), that no other process uses while this one holds its lock:
//
//     lock                        claimed with FolderLock while a process owns the folder
//     00000000000000000001.rows   a journal of committed rows, named by its first row: a header
//                                 line, then per commit (one frame's rows) one JSON row per line
//                                 and a line "#commit <rows> <checksum>" closing that record
//     state.json                  the next row number, what was refused because the outbox was
//                                 full, and the run's research session token once there is one
//     dead/00000000000000000007.json   a row the service refused for good, with the reason
//
// A row is staged when it is saved and committed with the other rows of its frame as one record
// (one synced write per frame at most). The write is done by the engine's durable writer, off the
// main thread: BeginCommit hands it the record, and Poll, on a later frame, learns how it went.
// Until then the record's rows count as in memory only and are not sent (a row is written before
// it is sent). The writer keeps the order of the records; once one of a journal fails, those
// queued after it are not appended (the journal may end in a torn record) and their rows, like
// the failed one's, stay in memory for the next commit, which starts a new journal. Commit does
// the same and waits (bounded) for the disk: quit, pause and page unload use it. The first record of a
// journal creates it atomically (temporary file, sync, rename); later records are appended to it and synced
// (fdatasync), which spares the main thread a file creation and a folder sync per frame. A journal takes
// records until it holds Limits::journalRows rows or Limits::journalBytes bytes; the next commit starts a new
// one. It leaves the outbox only when the service accepted it (Accept) or refused it for good (DeadLetter,
// which keeps it in "dead/"). A journal is deleted when it takes no more records and all its rows
// have left; a crash before that resends rows the service already has (at most one journal's),
// which their idempotency keys make harmless.
//
// At opening: a journal's last record that is cut off or fails its checksum (a crash while it was
// appended: the commit never returned, so none of its rows was sent) is dropped and logged. Files
// that cannot be read are set aside and logged (their readable rows stay pending), and so are
// empty row files and folders under a row-file name; the temporary file of a commit whose process
// ended before renaming it is adopted (its rows that are in no row file). Row files of one row per
// line without a header (written whole, atomically) are read as well.
//
// When the disk refuses commits, rows stay in memory only: that is logged once, when it begins
// and when it ends, commits are retried (RetryCommit), and StoredRows/MemoryOnlyRows tell apart
// what survives the process and what does not.
//
// Bounds: at most Limits::maxRows rows and Limits::maxBytes bytes of row text are pending (with
// those of other runs given by SetElsewhere); past that a new row is refused (the oldest rows are
// kept), counted and the count kept in state.json.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DurableWriter.h"
#include "engine/platform/FolderLock.h"
#include "research_client/OutboxRow.h"
#include "research_client/SaveBatchCapability.h"

namespace Orv::DataCollection {

class ResearchOutbox {
public:
    struct Limits {
        std::size_t maxRows = 50000;
        std::size_t maxBytes = 32u * 1024u * 1024u;
        // A journal takes records until it holds this many rows or bytes. In the browser every
        // write stores the whole file in IndexedDB, so appending spares nothing there: each
        // commit keeps a file of its own, and a row file holds only rows not yet accepted.
#ifdef __EMSCRIPTEN__
        std::size_t journalRows = 1;
#else
        std::size_t journalRows = 256;
#endif
        std::size_t journalBytes = 256u * 1024u;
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
    // How long Commit waits for the disk.
    static constexpr std::chrono::milliseconds kCommitWait{5000};
    // Records of one outbox with the writer at once; past that, a frame's rows join the next one.
    static constexpr std::size_t kMaxRecordsInFlight = 16;
    // The first line of a journal.
    static constexpr std::string_view kJournalHeader = "#velmora-outbox-journal 1";

    // Reads what is in `folder` (relative to the persistent data folder, ending in "/").
    // `keyPrefix` makes the idempotency keys of this process unique among all installations.
    // `lock`: the claim on the folder, when the caller holds one.
    ResearchOutbox(std::string folder, Limits limits, std::string keyPrefix,
                   engine::FolderLock lock = engine::FolderLock());

    // A new run's folder: created and locked before the first file is written into it.
    struct NewRun {};
    ResearchOutbox(NewRun, std::string folder, Limits limits, std::string keyPrefix);

    // Stages a row for this frame's commit and gives it its number and key. Nothing when the
    // outbox is full: the row is refused and counted.
    const OutboxRow* Add(OutboxRow row);
    // Rows and bytes pending in other runs' outboxes, which count against the same bounds.
    void SetElsewhere(std::size_t rows, std::size_t bytes) {
        elsewhereRows_ = rows;
        elsewhereBytes_ = bytes;
    }

    ~ResearchOutbox();
    ResearchOutbox(const ResearchOutbox&) = delete;
    ResearchOutbox& operator=(const ResearchOutbox&) = delete;

    bool NeedsCommit() const {
        return stagedCount_ > writingCount_ || stateDirty_;
    }
    // Writes the rows not yet on disk as one record (and the state when it changed) and waits at
    // most `timeout` for the disk. False when the disk refused or did not answer in time; the
    // rows stay in memory for the next commit.
    bool Commit(std::chrono::milliseconds timeout = kCommitWait);
    // Hands the rows not yet on disk to the durable writer as one record (kept for a later one
    // while the writer has no room).
    void BeginCommit();
    // Takes the outcome of the records the writer has finished. Main thread, every frame.
    void Poll();
    bool Writing() const {
        return !flights_.empty();
    }

    // The oldest pending row that may be sent (committed, or in memory while commits keep failing).
    const OutboxRow* Front() const;
    // The oldest pending rows that may be sent, in order, at most `maxRows` of them.
    std::vector<OutboxRow> FrontRows(std::size_t maxRows) const;
    // The front row `seq` is done: removed, and its file deleted once all its rows are done.
    bool Accept(std::uint64_t seq);
    // The front row `seq` goes to "dead/" with the reason. False (nothing changes) when that
    // file cannot be written.
    bool DeadLetter(std::uint64_t seq, const std::string& reason, long httpStatus);

    // The research session this run's rows belong to, kept in state.json with the batch save
    // its token answer advertised (so that a later start sends them in batches too).
    const std::optional<std::string>& SessionToken() const {
        return sessionToken_;
    }
    const std::optional<SaveBatchCapability>& SessionBatch() const {
        return sessionBatch_;
    }
    void SetSessionToken(std::optional<std::string> token,
                         std::optional<SaveBatchCapability> batch = std::nullopt);

    // Deletes the folder when nothing is pending and it holds nothing but its lock and state (no
    // dead letter, no file set aside): a run that is done. True when it is gone.
    bool RemoveFolderIfDone();

    std::size_t PendingRows() const {
        return entries_.size();
    }
    // Rows on disk (sent at a later start if this process ends now) and rows only in memory.
    std::size_t StoredRows() const {
        return entries_.size() - stagedCount_;
    }
    std::size_t MemoryOnlyRows() const {
        return stagedCount_;
    }
    std::vector<std::string> MemoryOnlyKeys() const;
    std::size_t PendingBytes() const {
        return pendingBytes_;
    }
    std::uint64_t DroppedRows() const {
        return droppedRows_;
    }
    std::uint64_t DroppedBytes() const {
        return droppedBytes_;
    }
    std::size_t LoadedRows() const {
        return loadedRows_;
    }
    const std::string& Folder() const {
        return folder_;
    }
    const CommitStats& Stats() const {
        return stats_;
    }
    bool WriteFailing() const {
        return writeFailing_;
    }

    static std::string SegmentName(std::uint64_t firstSeq);
    static bool IsSegmentName(const std::string& name);

private:
    struct Entry {
        OutboxRow row;
        std::size_t bytes = 0;
        std::string segment;  // empty while only in memory
        // In the record the durable writer is writing.
        bool writing = false;
    };
    // The record the durable writer has.
    struct InFlight {
        engine::DurableWriter::Ticket ticket = 0;
        std::string name;
        bool append = false;
        std::vector<std::uint64_t> seqs;
    };
    struct Parsed {
        std::vector<Entry> rows;
        std::size_t bad = 0;
        std::string firstError;
        // Lines after a journal's last complete record (a commit cut off by a crash).
        std::size_t tornLines = 0;
    };
    // The journal that takes this run's next record.
    struct OpenJournal {
        std::string name;
        std::size_t rows = 0;
        std::size_t bytes = 0;
        engine::DurableWriter::Chain chain;
    };

    void Load();
    void LoadSegment(const std::string& name);
    void RecoverTemporaries();
    void KeepRows(std::vector<Entry> rows, const std::string& origin);
    void LoadState();
    void ScanDeadLetters();
    void Remove(std::uint64_t seq);
    bool Claim(std::string* error);
    bool WriteState();
    std::string StateText() const;
    Parsed Parse(const std::string& text, const std::string& segment) const;
    void ParseLines(std::string_view text, const std::string& segment, Parsed& parsed) const;
    void ParseJournal(std::string_view text, const std::string& segment, Parsed& parsed) const;
    void CloseJournal();
    void Finish(const engine::DurableWriter::Result& result);
    void DeleteSegmentIfDone(const std::string& name);
    void CountCommit(bool ok, std::size_t rows, const std::string& error, double seconds);
    Entry* FindEntry(std::uint64_t seq);

    std::string folder_;
    Limits limits_;
    std::string keyPrefix_;
    engine::FolderLock lock_;
    bool claimBeforeWriting_ = false;
    std::deque<Entry> entries_;
    std::map<std::string, std::size_t> rowsLeftInSegment_;
    std::optional<OpenJournal> journal_;
    // Rows not on disk, and of them those in the record being written.
    std::size_t stagedCount_ = 0;
    std::size_t writingCount_ = 0;
    // The records with the writer, oldest first, and how many of them each row file has.
    std::deque<InFlight> flights_;
    std::map<std::string, std::size_t> recordsWriting_;
    // Rows were kept back for want of room with the writer: committed once a record is done.
    bool commitWanted_ = false;
    // The outbox lines of the last rows added, made once when they are added: the next record,
    // when they are all the rows it takes (else it is made again from the rows).
    std::string stagedText_;
    std::size_t stagedTextRows_ = 0;
    std::size_t pendingBytes_ = 0;
    std::size_t loadedRows_ = 0;
    std::size_t elsewhereRows_ = 0;
    std::size_t elsewhereBytes_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t droppedRows_ = 0;
    std::uint64_t droppedBytes_ = 0;
    std::uint64_t droppedThisRun_ = 0;
    std::optional<std::string> sessionToken_;
    std::optional<SaveBatchCapability> sessionBatch_;
    bool stateDirty_ = false;
    int commitFailuresInARow_ = 0;
    bool writeFailing_ = false;
    CommitStats stats_;
};

}  // namespace Orv::DataCollection
