#include "research_client/ResearchOutbox.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/Core.h"
#include "core/JsonMember.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"

namespace Orv::DataCollection {

namespace {

constexpr std::string_view kSegmentSuffix = ".rows";
constexpr std::size_t kSeqDigits = 20;
const char* const kStateFile = "state.json";

std::string Padded(std::uint64_t seq) {
    char text[32];
    std::snprintf(text, sizeof text, "%020llu", static_cast<unsigned long long>(seq));
    return text;
}

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Rows(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " row" : " rows");
}

constexpr std::string_view kCommitPrefix = "#commit ";

// FNV-1a, 64 bits: tells a record that reached the disk whole from one a crash cut off or left
// half-written.
std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// About the length of a commit line with its line break (a journal's size is counted, not exact).
constexpr std::size_t kCommitLineBytes = 32;

// The line (without its line break) that closes a record of `rows` rows whose lines are `record`.
std::string CommitLine(std::size_t rows, std::string_view record) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*s%zu %016llx", static_cast<int>(kCommitPrefix.size()),
                  kCommitPrefix.data(), rows, static_cast<unsigned long long>(Checksum(record)));
    return text;
}

}  // namespace

ResearchOutbox::ResearchOutbox(std::string folder, Limits limits, std::string keyPrefix,
                               engine::FolderLock lock)
    : folder_(std::move(folder)), limits_(limits), keyPrefix_(std::move(keyPrefix)), lock_(std::move(lock)) {
    Load();
}

ResearchOutbox::ResearchOutbox(NewRun, std::string folder, Limits limits, std::string keyPrefix)
    : folder_(std::move(folder)),
      limits_(limits),
      keyPrefix_(std::move(keyPrefix)),
      claimBeforeWriting_(true) {}

std::string ResearchOutbox::SegmentName(std::uint64_t firstSeq) {
    return Padded(firstSeq) + std::string(kSegmentSuffix);
}

// The length test comes first because the later steps index into the name: 20 digits and the 5
// characters of the suffix make 25.
bool ResearchOutbox::IsSegmentName(const std::string& name) {
    if (name.size() != kSeqDigits + kSegmentSuffix.size()) return false;
    if (name.compare(kSeqDigits, kSegmentSuffix.size(), kSegmentSuffix) != 0) return false;
    return std::all_of(name.begin(), name.begin() + kSeqDigits, [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Opening ------------------------------------------------------------------------------

void ResearchOutbox::Load() {
    const std::string folder = Folder();
    if (engine::PersistentData::Exists(folder)) {
        for (const auto& name : engine::PersistentData::ListFiles(folder)) {
            if (IsSegmentName(name))
                LoadSegment(name);
            else if (name == kStateFile)
                LoadState();
        }
        for (const auto& name : engine::PersistentData::ListFolders(folder)) {
            if (!IsSegmentName(name)) continue;
            const auto moved =
                engine::PersistentData::SetAside(folder + name, "a folder where a row file belongs");
            Core::Minimal::LogWarning(
                "Research outbox: " + folder + name +
                " is a folder, not a row file: it holds no rows that can be sent; " +
                (moved ? "set aside as " + *moved : std::string("it could not be set aside")));
        }
        RecoverTemporaries();
        ScanDeadLetters();
    }
    // Files are named by their first row and hold rows in order, but a salvaged file may sit
    // anywhere: order by row number and drop repeats (a row is pending once; the copy in a row
    // file, read first, wins over a recovered one).
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.row.seq < b.row.seq; });
    std::set<std::uint64_t> seen;
    std::deque<Entry> unique;
    for (auto& entry : entries_)
        if (seen.insert(entry.row.seq).second) unique.push_back(std::move(entry));
    entries_ = std::move(unique);
    rowsLeftInSegment_.clear();
    pendingBytes_ = 0;
    stagedCount_ = 0;
    for (const auto& entry : entries_) {
        pendingBytes_ += entry.bytes;
        if (entry.segment.empty())
            ++stagedCount_;
        else
            ++rowsLeftInSegment_[entry.segment];
        nextSeq_ = std::max(nextSeq_, entry.row.seq + 1);
    }
    // Rows that could not be written again are sent from memory at once; the disk was asked already.
    if (stagedCount_ > 0) {
        commitFailuresInARow_ = kCommitFailuresBeforeSendingFromMemory;
        writeFailing_ = true;
    }
    loadedRows_ = entries_.size();
    if (loadedRows_ > 0)
        Core::Minimal::Log("Research outbox: " + Rows(loadedRows_) +
                           " from an earlier run are waiting to be sent (" + folder + ")");
}

ResearchOutbox::Parsed ResearchOutbox::Parse(const std::string& text, const std::string& segment) const {
    Parsed parsed;
    const std::string_view all(text);
    if (all.size() > kJournalHeader.size() && all.starts_with(kJournalHeader) &&
        all[kJournalHeader.size()] == '\n')
        ParseJournal(all.substr(kJournalHeader.size() + 1), segment, parsed);
    else
        ParseLines(all, segment, parsed);
    return parsed;
}

// A file written whole: one row per line.
void ResearchOutbox::ParseLines(std::string_view text, const std::string& segment, Parsed& parsed) const {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool complete = end != std::string_view::npos;
        if (!complete) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        try {
            // A last line without its line break was cut off, even when what is there parses.
            if (!complete) throw std::runtime_error("the last line is cut off");
            OutboxRow row = OutboxRow::FromLine(line);
            parsed.rows.push_back(Entry{std::move(row), line.size() + 1, segment});
        } catch (const std::exception& e) {
            if (parsed.firstError.empty()) parsed.firstError = e.what();
            ++parsed.bad;
        }
    }
}

// A journal: records of row lines, each closed by its commit line. A record that fails its
// checksum is damage when a good record follows it (its rows that still read are kept), and the
// torn end of a crashed append when none does.
void ResearchOutbox::ParseJournal(std::string_view text, const std::string& segment, Parsed& parsed) const {
    const auto take = [&](std::string_view row) {
        try {
            parsed.rows.push_back(Entry{OutboxRow::FromLine(row), row.size() + 1, segment});
        } catch (const std::exception& e) {
            if (parsed.firstError.empty()) parsed.firstError = e.what();
            ++parsed.bad;
        }
    };
    std::size_t start = 0;
    std::size_t recordStart = 0;
    std::vector<std::string_view> lines;
    std::vector<std::string_view> failed;
    std::size_t failedRecords = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        const std::string_view line = text.substr(start, end - start);
        const std::size_t lineStart = start;
        start = end + 1;
        if (!line.starts_with(kCommitPrefix)) {
            lines.push_back(line);
            continue;
        }
        const std::string_view record = text.substr(recordStart, lineStart - recordStart);
        recordStart = start;
        if (line != CommitLine(lines.size(), record)) {
            failed.insert(failed.end(), lines.begin(), lines.end());
            ++failedRecords;
            lines.clear();
            continue;
        }
        if (failedRecords > 0) {
            if (parsed.firstError.empty()) parsed.firstError = "a commit fails its checksum";
            parsed.bad += failedRecords;
            for (const auto row : failed)
                if (row.find_first_not_of(" \t\r") != std::string_view::npos) take(row);
            failed.clear();
            failedRecords = 0;
        }
        for (const auto row : lines) take(row);
        lines.clear();
    }
    parsed.tornLines = failed.size() + failedRecords + lines.size();
}

void ResearchOutbox::LoadSegment(const std::string& name) {
    const std::string path = Folder() + name;
    auto text = engine::PersistentData::ReadText(path);
    if (!text) {
        engine::PersistentData::SetAside(path, "the file cannot be read");
        Core::Minimal::LogWarning("Research outbox: set aside the unreadable file " + path);
        return;
    }
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
        // Every row file is written with its rows: an empty one lost them outside this program.
        engine::PersistentData::SetAside(path, "the file is empty");
        Core::Minimal::LogWarning("Research outbox: the row file " + path +
                                  " is empty: the rows it was written with are gone; set aside");
        return;
    }
    Parsed parsed = Parse(*text, name);
    if (parsed.tornLines > 0)
        Core::Minimal::LogWarning(
            "Research outbox: dropped the unfinished last commit of " + path + " (" +
            std::to_string(parsed.tornLines) +
            " lines): the game ended while writing it, before any of its rows was sent");
    if (parsed.bad == 0) {
        if (parsed.rows.empty()) {
            engine::PersistentData::DeleteFile(path);
            return;
        }
        for (auto& entry : parsed.rows) entries_.push_back(std::move(entry));
        return;
    }
    // Keep the damaged file for whoever wants to look at it, and go on with the rows it still holds.
    const std::string reason = std::to_string(parsed.bad) + " unreadable rows (" + parsed.firstError + ")";
    engine::PersistentData::SetAside(path, reason);
    Core::Minimal::LogWarning("Research outbox: set aside the damaged file " + path + ": " + reason + "; " +
                              std::to_string(parsed.rows.size()) + " readable rows stay pending");
    KeepRows(std::move(parsed.rows), path);
}

// Writes rows read from a file that is going away as a row file of their own; in memory when
// that fails (and sent from there).
void ResearchOutbox::KeepRows(std::vector<Entry> rows, const std::string& origin) {
    if (rows.empty()) return;
    const std::string rewritten = SegmentName(rows.front().row.seq);
    std::string text;
    for (const auto& entry : rows) text += entry.row.ToLine() + "\n";
    std::string error;
    const bool stored = !engine::PersistentData::Exists(Folder() + rewritten) &&
                        engine::PersistentData::WriteText(Folder() + rewritten, text, &error);
    if (!stored)
        Core::Minimal::LogWarning("Research outbox: the readable rows of " + origin +
                                  " could not be written again (" +
                                  (error.empty() ? rewritten + " exists" : error) +
                                  "); they are sent from memory and lost if the game closes first");
    for (auto& entry : rows) {
        entry.segment = stored ? rewritten : std::string();
        entries_.push_back(std::move(entry));
    }
}

// A commit writes "<row file>.<pid>.atomic-tmp", syncs it and renames it: a process killed
// between the two leaves complete rows under the temporary name. The folder is ours (locked),
// so every such file belongs to a process that has ended.
void ResearchOutbox::RecoverTemporaries() {
    std::set<std::uint64_t> known;
    for (const auto& entry : entries_) known.insert(entry.row.seq);
    for (const auto& name : engine::PersistentData::ListTemporaryFiles(Folder())) {
        const auto target = engine::AtomicFile::TargetOfTemporary(name);
        const std::string path = Folder() + name;
        if (!target || !IsSegmentName(*target)) {
            // A state or dead-letter write that never finished: its file was written again since.
            engine::PersistentData::DeleteFile(path);
            continue;
        }
        auto text = engine::PersistentData::ReadText(path);
        Parsed parsed = text ? Parse(*text, "") : Parsed{};
        std::vector<Entry> fresh;
        for (auto& entry : parsed.rows)
            if (known.insert(entry.row.seq).second) fresh.push_back(std::move(entry));
        if (text && parsed.bad == 0 && parsed.tornLines == 0) {
            // Complete: every row of it is pending once, from its row file or from here.
            const std::size_t recovered = fresh.size();
            KeepRows(std::move(fresh), path);
            engine::PersistentData::DeleteFile(path);
            if (recovered > 0)
                Core::Minimal::Log("Research outbox: recovered " + Rows(recovered) + " from " + path +
                                   ", a commit whose process ended before it was finished");
            continue;
        }
        const std::string reason =
            text ? std::to_string(parsed.bad + parsed.tornLines) + " unfinished rows (" +
                       (parsed.firstError.empty() ? std::string("the last line is cut off")
                                                  : parsed.firstError) +
                       ")"
                 : "it cannot be read";
        engine::PersistentData::SetAside(path, reason);
        Core::Minimal::LogWarning("Research outbox: set aside the unfinished commit " + path + ": " + reason +
                                  "; " + Rows(fresh.size()) + " complete in it stay pending");
        KeepRows(std::move(fresh), path);
    }
}

void ResearchOutbox::LoadState() {
    const std::string path = Folder() + kStateFile;
    auto text = engine::PersistentData::ReadText(path);
    std::string error;
    auto document = text ? engine::TryParseJson(*text, path, &error) : std::nullopt;
    try {
        if (!document) throw std::runtime_error(text ? error : "the file cannot be read");
        std::uint64_t next = 1;
        ReadJsonMember(*document, "next_seq", next);
        ReadJsonMember(*document, "dropped_rows", droppedRows_);
        ReadJsonMember(*document, "dropped_bytes", droppedBytes_);
        if (document->contains("session_token")) {
            std::string token;
            ReadJsonMember(*document, "session_token", token);
            if (!token.empty()) sessionToken_ = token;
            if (sessionToken_ && document->contains("save_batch"))
                sessionBatch_ = SaveBatchCapability::FromJson((*document)["save_batch"]);
        }
        nextSeq_ = std::max(nextSeq_, next);
    } catch (const std::exception& e) {
        engine::PersistentData::SetAside(path, e.what());
        Core::Minimal::LogWarning("Research outbox: set aside the unreadable state file " + path);
        stateDirty_ = true;
    }
}

// A dead row's file name starts with its padded number: "00000000000000000007.json" makes 8 the
// lowest next number. Names without 20 leading digits are passed over.
void ResearchOutbox::ScanDeadLetters() {
    for (const auto& name : engine::PersistentData::ListFiles(Folder() + "dead")) {
        if (name.size() < kSeqDigits) continue;
        const std::string digits = name.substr(0, kSeqDigits);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        nextSeq_ = std::max<std::uint64_t>(nextSeq_, std::stoull(digits) + 1);
    }
}

// A run's folder is made and locked when its first file is written, so runs that save nothing
// leave nothing behind.
bool ResearchOutbox::Claim(std::string* error) {
    if (!claimBeforeWriting_ || lock_.held()) return true;
    // A process that took over an empty folder in the moment between its creation and its lock
    // deletes it: make it again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        {
            engine::AtomicFile::ErrorCapture capture;
            if (!engine::PersistentData::CreateFolder(Folder())) {
                *error = capture.text().empty() ? "the folder cannot be created" : capture.text();
                return false;
            }
        }
        switch (engine::PersistentData::TryLockFolder(Folder(), lock_, true, error)) {
            case engine::FolderLock::Outcome::Acquired:
                return true;
            case engine::FolderLock::Outcome::HeldElsewhere:
                *error = "another process holds " + Folder();
                return false;
            case engine::FolderLock::Outcome::Failed:
                if (*error != "the folder was removed meanwhile") return false;
                break;
        }
    }
    return false;
}

// ---- Saving -------------------------------------------------------------------------------

const OutboxRow* ResearchOutbox::Add(OutboxRow row) {
    row.seq = nextSeq_;
    row.key.reserve(keyPrefix_.size() + 21);
    row.key.assign(keyPrefix_).append(1, '-').append(std::to_string(row.seq));
    const std::size_t start = stagedText_.size();
    row.AppendLine(stagedText_);
    stagedText_ += '\n';
    const std::size_t bytes = stagedText_.size() - start;
    const std::size_t rows = entries_.size() + elsewhereRows_;
    const std::size_t pending = pendingBytes_ + elsewhereBytes_;
    if (rows + 1 > limits_.maxRows || pending + bytes > limits_.maxBytes) {
        ++droppedRows_;
        droppedBytes_ += bytes;
        ++droppedThisRun_;
        stagedText_.resize(start);
        stateDirty_ = true;
        if (droppedThisRun_ == 1 || droppedThisRun_ % 1000 == 0)
            Core::Minimal::LogWarning(
                "Research outbox is full (" + std::to_string(rows) + " rows, " + std::to_string(pending) +
                " bytes): a " + row.table_name +
                " row was refused; rows refused so far: " + std::to_string(droppedRows_));
        return nullptr;
    }
    ++nextSeq_;
    pendingBytes_ += bytes;
    ++stagedCount_;
    ++stagedTextRows_;
    entries_.push_back(Entry{std::move(row), bytes, {}});
    return &entries_.back().row;
}

ResearchOutbox::~ResearchOutbox() {
    // The writer must not be left writing into a folder that its owner may delete next.
    if (!flights_.empty()) (void)engine::DurableWriter::Shared().Wait(flights_.back().ticket, kCommitWait);
}

bool ResearchOutbox::Commit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const long failedBefore = stats_.failedCommits;
    // Twice at most: the writer may have had no room the first time.
    for (int round = 0; round < 2; ++round) {
        BeginCommit();
        while (!flights_.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            auto result = engine::DurableWriter::Shared().Wait(flights_.front().ticket,
                                                               std::max(std::chrono::milliseconds(0), left));
            if (!result) return false;
            Finish(*result);
        }
        if (stats_.failedCommits != failedBefore) return false;
        if (!NeedsCommit()) return true;
    }
    return false;
}

ResearchOutbox::Entry* ResearchOutbox::FindEntry(std::uint64_t seq) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), seq,
                               [](const Entry& entry, std::uint64_t value) { return entry.row.seq < value; });
    return it != entries_.end() && it->row.seq == seq ? &*it : nullptr;
}

void ResearchOutbox::Poll() {
    bool finished = false;
    while (!flights_.empty()) {
        auto result = engine::DurableWriter::Shared().Take(flights_.front().ticket);
        if (!result) break;
        Finish(*result);
        finished = true;
    }
    if (finished && commitWanted_ && NeedsCommit()) BeginCommit();
}

void ResearchOutbox::BeginCommit() {
    commitWanted_ = false;
    if (!NeedsCommit()) return;
    const auto started = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::string error;
    const std::size_t staged = stagedCount_ - writingCount_;
    if (!Claim(&error)) {
        CountCommit(false, staged, error, seconds());
        return;
    }
    if (staged == 0) {
        // Only the state changed. The counters are a report, not data: a failed write is retried
        // with the next commit.
        WriteState();
        return;
    }
    if (flights_.size() >= kMaxRecordsInFlight) {
        commitWanted_ = true;
        return;
    }
    // The rows not on disk are the last ones added (and, after a failed rewrite at opening,
    // some of the first): walk back from the end until all of them are found.
    std::vector<Entry*> pending;
    pending.reserve(staged);
    for (auto it = entries_.rbegin(); it != entries_.rend() && pending.size() < staged; ++it)
        if (it->segment.empty() && !it->writing) pending.push_back(&*it);
    std::reverse(pending.begin(), pending.end());
    std::size_t size = 0;
    for (const Entry* entry : pending) size += entry->bytes;
    const bool append = journal_ && journal_->rows + staged <= limits_.journalRows &&
                        journal_->bytes + size <= limits_.journalBytes;
    // The record's rows; the writer's thread closes it with its checksum (and puts a new
    // journal's header before it).
    std::string text;
    if (stagedTextRows_ == staged) {
        text = std::move(stagedText_);
    } else {
        text.reserve(size);
        for (const Entry* entry : pending) {
            entry->row.AppendLine(text);
            text += '\n';
        }
    }
    stagedText_ = std::string();
    stagedText_.reserve(text.capacity());
    stagedTextRows_ = 0;
    const auto frame = [append, staged](std::string& record) {
        record += CommitLine(staged, record);
        record += '\n';
        if (!append) record.insert(0, std::string(kJournalHeader) + "\n");
    };
    // A new journal is made atomically with its first record; later records are appended.
    const std::string name = append ? journal_->name : SegmentName(pending.front()->row.seq);
    const std::size_t bytes = text.size() + (append ? 0 : kJournalHeader.size() + 1) + kCommitLineBytes;
    const auto chain = append ? journal_->chain : engine::DurableWriter::NewChain();
    const auto ticket =
        append
            ? engine::PersistentData::AppendTextInBackground(Folder() + name, std::move(text), chain, frame)
            : engine::PersistentData::WriteTextInBackground(Folder() + name, std::move(text), chain, frame);
    if (!ticket) {
        // The writer is busy with other files: these rows go with the next record.
        commitWanted_ = true;
        return;
    }
    if (!append) {
        CloseJournal();
        journal_ = OpenJournal{name, 0, 0, chain};
    }
    journal_->rows += staged;
    journal_->bytes += bytes;
    InFlight flight;
    flight.ticket = *ticket;
    flight.name = name;
    flight.append = append;
    flight.seqs.reserve(staged);
    for (Entry* entry : pending) {
        entry->writing = true;
        flight.seqs.push_back(entry->row.seq);
    }
    writingCount_ += staged;
    ++recordsWriting_[name];
    flights_.push_back(std::move(flight));
    // Closed at once, so that it goes with its last row.
    if (journal_->rows >= limits_.journalRows || journal_->bytes >= limits_.journalBytes) CloseJournal();
    stats_.totalSeconds += seconds();
}

void ResearchOutbox::Finish(const engine::DurableWriter::Result& result) {
    const auto started = std::chrono::steady_clock::now();
    InFlight flight = std::move(flights_.front());
    flights_.pop_front();
    if (auto it = recordsWriting_.find(flight.name); it != recordsWriting_.end() && --it->second == 0)
        recordsWriting_.erase(it);
    // Rows sent from memory meanwhile have left already.
    std::vector<Entry*> rows;
    rows.reserve(flight.seqs.size());
    for (const std::uint64_t seq : flight.seqs)
        if (Entry* entry = FindEntry(seq); entry && entry->writing) rows.push_back(entry);
    writingCount_ -= rows.size();
    if (result.ok) {
        for (Entry* entry : rows) {
            entry->writing = false;
            entry->segment = flight.name;
        }
        rowsLeftInSegment_[flight.name] += rows.size();
        stagedCount_ -= rows.size();
        if (stateDirty_) WriteState();
    } else {
        for (Entry* entry : rows) entry->writing = false;
        // Its end may now be a torn record: the next rows go into a new journal.
        if (journal_ && journal_->name == flight.name) CloseJournal();
    }
    DeleteSegmentIfDone(flight.name);
    CountCommit(result.ok, flight.seqs.size(), result.error,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

// A row file goes when no record is written into it any more, none is being written and all its
// rows have left.
void ResearchOutbox::DeleteSegmentIfDone(const std::string& name) {
    if (journal_ && journal_->name == name) return;
    if (recordsWriting_.count(name) > 0) return;
    auto it = rowsLeftInSegment_.find(name);
    if (it != rowsLeftInSegment_.end() && it->second > 0) return;
    engine::PersistentData::DeleteFile(Folder() + name);
    if (it != rowsLeftInSegment_.end()) rowsLeftInSegment_.erase(it);
}

// The main thread's time for a commit, and what the log says of a disk that refuses or takes rows.
void ResearchOutbox::CountCommit(bool ok, std::size_t rows, const std::string& error, double seconds) {
    ++stats_.commits;
    stats_.lastSeconds = seconds;
    stats_.maxSeconds = std::max(stats_.maxSeconds, seconds);
    stats_.totalSeconds += seconds;
    if (ok) {
        stats_.rowsCommitted += rows;
        commitFailuresInARow_ = 0;
        if (writeFailing_) {
            writeFailing_ = false;
            Core::Minimal::Log("Research outbox: " + Folder() + " can be written again" +
                               (rows > 0 ? "; " + Rows(rows) + " that were only in memory are stored" : ""));
        }
    } else {
        ++stats_.failedCommits;
        ++commitFailuresInARow_;
        if (!writeFailing_ && rows > 0) {
            writeFailing_ = true;
            Core::Minimal::LogWarning(
                "Research outbox: cannot write " + Folder() + " (" + error + "): " + Rows(rows) +
                " exist only in memory and are lost if the game closes before the disk "
                "takes them; writing is retried, and meanwhile rows are sent from memory");
        }
    }
}

bool ResearchOutbox::WriteState() {
    std::string error;
    if (!Claim(&error)) return false;
    if (!engine::PersistentData::WriteText(Folder() + kStateFile, StateText(), &error)) return false;
    stateDirty_ = false;
    return true;
}

void ResearchOutbox::SetSessionToken(std::optional<std::string> token,
                                     std::optional<SaveBatchCapability> batch) {
    if (!token) batch.reset();
    if (token == sessionToken_ && batch == sessionBatch_) return;
    sessionToken_ = std::move(token);
    sessionBatch_ = std::move(batch);
    stateDirty_ = true;
    // At once: a run killed before its next commit must still send under this session later.
    if (stagedCount_ == 0) WriteState();
}

std::string ResearchOutbox::StateText() const {
    nlohmann::ordered_json state = {
        {"next_seq", nextSeq_}, {"dropped_rows", droppedRows_}, {"dropped_bytes", droppedBytes_}};
    if (sessionToken_) state["session_token"] = *sessionToken_;
    if (sessionToken_ && sessionBatch_) state["save_batch"] = sessionBatch_->ToJson();
    return engine::WriteJson(state);
}

// ---- Sending ------------------------------------------------------------------------------

const OutboxRow* ResearchOutbox::Front() const {
    if (entries_.empty()) return nullptr;
    const Entry& front = entries_.front();
    // A row set to kMemoryOnly has a non-empty segment and may go at once. A staged row waits for
    // its commit, or for the third failed commit in a row.
    if (!front.segment.empty() || commitFailuresInARow_ >= kCommitFailuresBeforeSendingFromMemory)
        return &front.row;
    return nullptr;
}

std::vector<OutboxRow> ResearchOutbox::FrontRows(std::size_t maxRows) const {
    std::vector<OutboxRow> rows;
    const bool fromMemory = commitFailuresInARow_ >= kCommitFailuresBeforeSendingFromMemory;
    for (const auto& entry : entries_) {
        if (rows.size() >= maxRows || (entry.segment.empty() && !fromMemory)) break;
        rows.push_back(entry.row);
    }
    return rows;
}

std::vector<std::string> ResearchOutbox::MemoryOnlyKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : entries_)
        if (entry.segment.empty()) keys.push_back(entry.row.key);
    return keys;
}

// The number has to match the front row, so a repeated answer for a row that has already left
// changes nothing and gives false.
bool ResearchOutbox::Accept(std::uint64_t seq) {
    if (entries_.empty() || entries_.front().row.seq != seq) return false;
    Remove(seq);
    return true;
}

bool ResearchOutbox::DeadLetter(std::uint64_t seq, const std::string& reason, long httpStatus) {
    if (entries_.empty() || entries_.front().row.seq != seq) return false;
    nlohmann::ordered_json dead = entries_.front().row.ToJson();
    dead["reason"] = reason;
    dead["http_status"] = httpStatus;
    dead["dead_at"] = NowMillis();
    // Written before the row leaves the queue, so that at no point is it in neither place.
    if (!engine::PersistentData::WriteText(Folder() + "dead/" + Padded(seq) + ".json",
                                           engine::WriteJson(dead)))
        return false;
    Remove(seq);
    return true;
}

void ResearchOutbox::Remove(std::uint64_t seq) {
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    (void)seq;
    pendingBytes_ -= entry.bytes;
    if (entry.segment.empty()) {
        // Its line must not go into the next record.
        if (!entry.writing) {
            stagedText_.clear();
            stagedTextRows_ = 0;
        }
        --stagedCount_;
        if (entry.writing) --writingCount_;
        return;
    }
    auto it = rowsLeftInSegment_.find(entry.segment);
    // The journal that takes the next records stays until it is closed.
    if (it != rowsLeftInSegment_.end() && --it->second == 0) DeleteSegmentIfDone(entry.segment);
}

// No more records go into the open journal; it is deleted when none of its rows is pending.
void ResearchOutbox::CloseJournal() {
    if (!journal_) return;
    const std::string name = journal_->name;
    journal_.reset();
    DeleteSegmentIfDone(name);
}

bool ResearchOutbox::RemoveFolderIfDone() {
    if (!entries_.empty() || !flights_.empty() || !lock_.held()) return false;
    CloseJournal();
    // Only the folder's own bookkeeping may go with it: dead letters and files set aside stay.
    for (const auto& name : engine::PersistentData::ListFiles(Folder()))
        if (name != kStateFile && name != engine::FolderLock::kFileName) return false;
    for (const auto& name : engine::PersistentData::ListFolders(Folder()))
        if (name != "dead" || !engine::PersistentData::ListFiles(Folder() + "dead").empty()) return false;
    if (!engine::PersistentData::ListTemporaryFiles(Folder()).empty()) return false;
    // While still locked: a process that opened the lock file meanwhile finds it gone (FolderLock).
    const bool gone = engine::PersistentData::DeleteFolder(Folder());
    lock_.Release();
    return gone;
}

}  // namespace Orv::DataCollection
