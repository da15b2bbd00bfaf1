/*
 * Keeps the pending rows in one queue, entries_, ordered by row number, with the staged rows at
 * its tail. Loading rebuilds the queue and the next row number from the user's folder. After that
 * Add appends, Commit writes the staged tail as one file, Front offers the oldest row, and Accept
 * or DeadLetter takes it off through Remove. stagedCount_, pendingBytes_ and rowsLeftInSegment_
 * mirror the queue, so a change to entries_ has to update them too.
 */
#include "research_client/ResearchOutbox.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/Core.h"
#include "core/JsonMember.h"
#include "engine/platform/PersistentData.h"

namespace Orv::DataCollection {

namespace {

constexpr std::string_view kSegmentSuffix = ".rows";
// Twenty digits hold the largest 64-bit number, 18446744073709551615, so zero-padded names sort as
// text in the order of their row numbers.
constexpr std::size_t kSeqDigits = 20;
const char* const kStateFile = "state.json";
// The segment of rows that could only be kept in memory (their file is set aside, and writing
// them again failed).
constexpr std::string_view kMemoryOnly = "(memory)";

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

}  // namespace

ResearchOutbox::ResearchOutbox(std::string userFolder, Limits limits, std::string keyPrefix)
    : userFolder_(std::move(userFolder)), limits_(limits), keyPrefix_(std::move(keyPrefix)) {
    Load();
}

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
        // The numbers of dead rows stay taken, although those rows are no longer pending.
        ScanDeadLetters();
    }
    // Files are named by their first row and hold rows in order, but a salvaged file may sit
    // anywhere: order by row number and drop repeats (a row is pending once).
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.row.seq < b.row.seq; });
    std::set<std::uint64_t> seen;
    std::deque<Entry> unique;
    for (auto& entry : entries_)
        if (seen.insert(entry.row.seq).second) unique.push_back(std::move(entry));
    entries_ = std::move(unique);
    // Counted afresh once the repeats are gone. A dropped repeat that still counted would keep its
    // file's number of rows left from reaching 0, and the file would stay.
    rowsLeftInSegment_.clear();
    pendingBytes_ = 0;
    stagedCount_ = 0;
    for (const auto& entry : entries_) {
        pendingBytes_ += entry.bytes;
        if (entry.segment != kMemoryOnly) ++rowsLeftInSegment_[entry.segment];
        nextSeq_ = std::max(nextSeq_, entry.row.seq + 1);
    }
    loadedRows_ = entries_.size();
    if (loadedRows_ > 0)
        Core::Minimal::Log("Research outbox: " + std::to_string(loadedRows_) +
                           " rows from an earlier run are waiting to be sent");
}

// Rows gather in `good` and join entries_ once the whole file has been looked at, because one bad
// line decides that the readable rows have to move to a new file.
void ResearchOutbox::LoadSegment(const std::string& name) {
    const std::string path = Folder() + name;
    auto text = engine::PersistentData::ReadText(path);
    if (!text) {
        engine::PersistentData::SetAside(path, "the file cannot be read");
        Core::Minimal::LogWarning("Research outbox: set aside the unreadable file " + path);
        return;
    }
    std::vector<Entry> good;
    std::size_t bad = 0;
    std::string firstError;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        try {
            OutboxRow row = OutboxRow::FromLine(line);
            // The extra byte is the newline, as in Add, so loaded and new rows weigh the same
            // against maxBytes.
            good.push_back(Entry{std::move(row), line.size() + 1, name});
        } catch (const std::exception& e) {
            if (firstError.empty()) firstError = e.what();
            ++bad;
        }
    }
    if (bad == 0) {
        for (auto& entry : good) entries_.push_back(std::move(entry));
        return;
    }
    // Keep the damaged file for whoever wants to look at it, and go on with the rows it still holds.
    const std::string reason = std::to_string(bad) + " unreadable rows (" + firstError + ")";
    // This has to come before the rewrite, since the new file can get the very name of the damaged
    // one. Of rows 5, 6 and 7, an unreadable 6 gives the name of row 5 again, an unreadable 5 the
    // name of row 6.
    engine::PersistentData::SetAside(path, reason);
    Core::Minimal::LogWarning("Research outbox: set aside the damaged file " + path + ": " + reason + "; " +
                              std::to_string(good.size()) + " readable rows stay pending");
    if (good.empty()) return;
    const std::string rewritten = SegmentName(good.front().row.seq);
    std::string rows;
    for (const auto& entry : good) rows += entry.row.ToLine() + "\n";
    const bool stored = engine::PersistentData::WriteText(Folder() + rewritten, rows);
    if (!stored)
        Core::Minimal::LogWarning("Research outbox: the readable rows of " + path +
                                  " could not be written again; they are sent from memory");
    for (auto& entry : good) {
        entry.segment = stored ? rewritten : std::string(kMemoryOnly);
        entries_.push_back(std::move(entry));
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
        // Plain saves do not rewrite state.json, so its number can lag behind the segment files.
        // Taking the larger value also makes the order in which the files are listed irrelevant.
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

// ---- Saving -------------------------------------------------------------------------------

const OutboxRow* ResearchOutbox::Add(OutboxRow row) {
    // Number and key are set before the row is measured, so that `bytes` fits the line Commit will
    // write. A refused row leaves nextSeq_ as it was, and the next row gets the same number.
    row.seq = nextSeq_;
    row.key = keyPrefix_ + "-" + std::to_string(row.seq);
    const std::size_t bytes = row.ToLine().size() + 1;
    // Both limits are inclusive: with maxRows at 50000 the 50000th pending row is taken and the
    // next one refused.
    if (entries_.size() + 1 > limits_.maxRows || pendingBytes_ + bytes > limits_.maxBytes) {
        ++droppedRows_;
        droppedBytes_ += bytes;
        ++droppedThisRun_;
        stateDirty_ = true;
        if (droppedThisRun_ == 1 || droppedThisRun_ % 1000 == 0)
            Core::Minimal::LogWarning(
                "Research outbox is full (" + std::to_string(entries_.size()) + " rows, " +
                std::to_string(pendingBytes_) + " bytes): a " + row.table_name +
                " row was refused; rows refused so far: " + std::to_string(droppedRows_));
        return nullptr;
    }
    ++nextSeq_;
    pendingBytes_ += bytes;
    ++stagedCount_;
    entries_.push_back(Entry{std::move(row), bytes, {}});
    // The pointer survives later calls of Add, because a deque does not move its elements on
    // push_back. It ends when the row is removed.
    return &entries_.back().row;
}

bool ResearchOutbox::Commit() {
    if (!NeedsCommit()) return true;
    const auto started = std::chrono::steady_clock::now();
    bool ok = true;
    const std::size_t staged = stagedCount_;
    if (staged > 0) {
        // The staged rows are the tail of the queue: 5 entries with 2 staged start at index 3.
        // After a failed write they are still staged, so the next commit writes them together with
        // newer rows.
        const std::size_t first = entries_.size() - staged;
        std::string text;
        for (std::size_t i = first; i < entries_.size(); ++i) {
            text += entries_[i].row.ToLine();
            text += '\n';
        }
        const std::string name = SegmentName(entries_[first].row.seq);
        ok = engine::PersistentData::WriteText(Folder() + name, text);
        if (ok) {
            // The segment name is what marks a row as committed for Front and Remove, so it is set
            // after the write has succeeded.
            for (std::size_t i = first; i < entries_.size(); ++i) entries_[i].segment = name;
            rowsLeftInSegment_[name] += staged;
            stagedCount_ = 0;
        }
    }
    if (ok && stateDirty_) {
        // The counters are a report, not data: a failed write is retried with the next commit.
        if (engine::PersistentData::WriteText(Folder() + kStateFile, StateText())) stateDirty_ = false;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ++stats_.commits;
    stats_.lastSeconds = seconds;
    stats_.maxSeconds = std::max(stats_.maxSeconds, seconds);
    stats_.totalSeconds += seconds;
    if (ok) {
        stats_.rowsCommitted += staged;
        commitFailuresInARow_ = 0;
    } else {
        ++stats_.failedCommits;
        if (++commitFailuresInARow_ == kCommitFailuresBeforeSendingFromMemory)
            Core::Minimal::LogWarning("Research outbox: " + Folder() +
                                      " cannot be written; rows are sent from memory until it can");
    }
    return ok;
}

std::string ResearchOutbox::StateText() const {
    nlohmann::ordered_json state = {
        {"next_seq", nextSeq_}, {"dropped_rows", droppedRows_}, {"dropped_bytes", droppedBytes_}};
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

// Takes off the front row whatever `seq` says: Accept and DeadLetter have already checked that the
// queue is not empty and that the number matches.
void ResearchOutbox::Remove(std::uint64_t seq) {
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    (void)seq;
    pendingBytes_ -= entry.bytes;
    // A staged row that was sent from memory has no file to count down. Lowering stagedCount_
    // keeps the next Commit from reaching back past the start of the queue.
    if (entry.segment.empty()) {
        --stagedCount_;
        return;
    }
    if (entry.segment == kMemoryOnly) return;
    auto it = rowsLeftInSegment_.find(entry.segment);
    if (it != rowsLeftInSegment_.end() && --it->second == 0) {
        engine::PersistentData::DeleteFile(Folder() + entry.segment);
        rowsLeftInSegment_.erase(it);
    }
}

}  // namespace Orv::DataCollection
