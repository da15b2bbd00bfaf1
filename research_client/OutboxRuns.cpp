/*
 * Spreads one user's unsent rows over several outboxes and makes them act as one queue. The
 * constructor opens an outbox for this run and then takes over those of ended runs. New rows go
 * only into this run's outbox, while NextToSend drains the ones taken over before it. Counts,
 * commits and polling go over both.
 */
#include "research_client/OutboxRuns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "core/Core.h"
#include "engine/platform/PersistentData.h"

namespace Orv::DataCollection {

namespace {

constexpr std::size_t kStampLength = 16;  // 20261224T101500Z

std::string NewRunName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    // Fixed width, in UTC, with the largest unit first, so sorting names as text sorts runs by
    // start time.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::random_device device;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(device()));
    return std::string(stamp) + "-" + suffix;
}

}  // namespace

// Checks the shape only, not whether the date exists. In "20261224T101500Z-0a1b2c3d" the T is at
// index 8, the Z at 15, the dash at 16 and eight lowercase hex digits follow, 25 characters in
// all.
bool OutboxRuns::IsRunName(const std::string& name) {
    if (name.size() != kStampLength + 1 + 8 || name[kStampLength] != '-') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i == 8) {
            if (c != 'T') return false;
        } else if (i == kStampLength - 1) {
            if (c != 'Z') return false;
        } else if (i < kStampLength) {
            if (c < '0' || c > '9') return false;
        } else if (i > kStampLength && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

OutboxRuns::OutboxRuns(std::string userFolder, ResearchOutbox::Limits limits, std::string keyPrefix)
    : userFolder_(std::move(userFolder)), limits_(limits), keyPrefix_(std::move(keyPrefix)) {
    runId_ = NewRunName();
    // Row numbers start again in every run: the run is part of every key, so no two rows of one
    // installation share one (one process may run several, one per user).
    current_ = std::make_shared<ResearchOutbox>(ResearchOutbox::NewRun{}, RunsFolder() + runId_ + "/",
                                                limits_, keyPrefix_ + "-" + runId_);
    // Needs runId_ set, since the scan skips this run's own folder by that name.
    TakeOverEndedRuns();
}

void OutboxRuns::TakeOverEndedRuns() {
    const std::string runs = RunsFolder();
    if (!engine::PersistentData::Exists(runs)) return;
    // Rows of an older version, directly in "outbox/": the oldest of all.
    const auto files = engine::PersistentData::ListFiles(runs);
    const bool legacy = std::any_of(files.begin(), files.end(), ResearchOutbox::IsSegmentName) ||
                        !engine::PersistentData::ListTemporaryFiles(runs).empty();
    if (legacy) {
        engine::FolderLock lock;
        if (engine::PersistentData::TryLockFolder(runs, lock, true) ==
            engine::FolderLock::Outcome::Acquired) {
            auto outbox = std::make_shared<ResearchOutbox>(runs, limits_, keyPrefix_, std::move(lock));
            if (outbox->PendingRows() > 0) earlier_.push_back(std::move(outbox));
        }
    }
    for (const auto& name : engine::PersistentData::ListFolders(runs)) {
        if (name == runId_ || !IsRunName(name)) continue;
        engine::FolderLock lock;
        // Not creating the lock file: a folder without one is being set up by its run right now.
        if (engine::PersistentData::TryLockFolder(runs + name, lock, false) !=
            engine::FolderLock::Outcome::Acquired)
            continue;
        // Rows read back bring their stored keys and Add never reaches these outboxes, so the
        // prefix without a run name ends up in no key.
        auto outbox =
            std::make_shared<ResearchOutbox>(runs + name + "/", limits_, keyPrefix_, std::move(lock));
        if (outbox->PendingRows() > 0)
            earlier_.push_back(std::move(outbox));
        else
            outbox->RemoveFolderIfDone();
    }
}

const OutboxRow* OutboxRuns::Add(OutboxRow row) {
    std::size_t rows = 0;
    std::size_t bytes = 0;
    for (const auto& outbox : earlier_) {
        rows += outbox->PendingRows();
        bytes += outbox->PendingBytes();
    }
    // Must come before Add, which checks the limits against these totals. With maxRows 100, 30
    // rows in earlier runs and 70 here, the next row is refused and the result is null.
    current_->SetElsewhere(rows, bytes);
    return current_->Add(std::move(row));
}

std::shared_ptr<ResearchOutbox> OutboxRuns::NextToSend() {
    Poll();
    while (!earlier_.empty()) {
        auto& first = earlier_.front();
        // An earlier run whose front row may not be sent yet holds back everything behind it,
        // which keeps the order.
        if (first->PendingRows() > 0) return first->Front() ? first : nullptr;
        // The runs folder itself holds the folders of all runs, this one included, so an outbox
        // lying directly in it is dropped without removing its folder.
        if (first->Folder() != RunsFolder()) first->RemoveFolderIfDone();
        earlier_.erase(earlier_.begin());
    }
    return current_->Front() ? current_ : nullptr;
}

std::size_t OutboxRuns::PendingRows() const {
    std::size_t n = current_->PendingRows();
    for (const auto& outbox : earlier_) n += outbox->PendingRows();
    return n;
}

std::size_t OutboxRuns::StoredRows() const {
    std::size_t n = current_->StoredRows();
    for (const auto& outbox : earlier_) n += outbox->StoredRows();
    return n;
}

std::size_t OutboxRuns::MemoryOnlyRows() const {
    std::size_t n = current_->MemoryOnlyRows();
    for (const auto& outbox : earlier_) n += outbox->MemoryOnlyRows();
    return n;
}

// An earlier run's count leaves this sum when NextToSend erases its outbox, so the total can go
// down.
std::uint64_t OutboxRuns::DroppedRows() const {
    std::uint64_t n = current_->DroppedRows();
    for (const auto& outbox : earlier_) n += outbox->DroppedRows();
    return n;
}

void OutboxRuns::CommitAll() {
    for (const auto& outbox : earlier_)
        if (outbox->NeedsCommit() || outbox->Writing()) outbox->Commit();
    if (current_->NeedsCommit() || current_->Writing()) current_->Commit();
}

void OutboxRuns::BeginCommitAll() {
    for (const auto& outbox : earlier_)
        if (outbox->NeedsCommit()) outbox->BeginCommit();
    if (current_->NeedsCommit()) current_->BeginCommit();
}

void OutboxRuns::Poll() {
    for (const auto& outbox : earlier_) outbox->Poll();
    current_->Poll();
}

}  // namespace Orv::DataCollection
