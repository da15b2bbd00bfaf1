/*
 * Tests the path of a research row from memory to disk to the service. A row is staged by Add,
 * becomes sendable once a commit has put it on disk, and leaves from the front by Accept or
 * DeadLetter. Most outbox tests play a restart by closing one ResearchOutbox, sometimes damaging
 * its files, and opening another on the same folder. The background tests put a gated disk behind
 * the durable writer, where results take effect at Poll. The last tests cover the retry delays,
 * the judging of answers and the encoding of rows.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <numeric>
#include <thread>

#include "ResearchFixture.h"
#include "TestRows.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DurableWriter.h"
#include "engine/platform/FileSystemDataBackend.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Random.h"
#include "engine/scene/FieldJsonWriter.h"
#include "research_client/DataManager.h"
#include "research_client/MetricData.h"
#include "research_client/ResearchOutbox.h"
#include "research_client/RetryBackoff.h"
#include "research_client/TrelisOutboxSender.h"
#include "research_client/TrelisRequestObject.h"
#include "research_client/TrelisRowAnswer.h"

namespace velmora_tests {
namespace {

using Orv::DataCollection::OutboxRow;
using Orv::DataCollection::ResearchOutbox;
using Orv::DataCollection::RetryBackoff;
using Orv::DataCollection::TrelisRowAnswer;

// One outbox folder, as a run's (OutboxRuns gives each run one of these).
const std::string kUser = "OrvLocalStorageForDataCollection/-1/outbox/";

// The times are derived from uid, so a row can be recognised after a reload: uid 3 has client_time
// 1700000000003 and game_time 1.5. seq and key stay unset, as the outbox assigns them on Add.
OutboxRow Row(int uid) {
    OutboxRow row;
    row.table_name = "UserAction";
    row.SetData({{"uid", uid}, {"event_id", "PICK_UP_OBJECT"}});
    row.client_time = 1700000000000 + uid;
    row.game_time = 0.5f * static_cast<float>(uid);
    row.game_id = "42";
    return row;
}

// This empties the outbox and lets its finished journals be deleted, so check files and counts
// that need pending rows first. Rows that are staged but not committed are not listed, because
// Front does not offer them.
std::vector<int> Uids(ResearchOutbox& outbox) {
    // Drains a copy of the order without sending: accept front after front.
    std::vector<int> uids;
    while (const OutboxRow* front = outbox.Front()) {
        // The uid is copied out before Accept, which removes the row that front points to.
        uids.push_back(front->Data()["uid"].get<int>());
        outbox.Accept(front->seq);
    }
    return uids;
}

// Directory order is unspecified, so the names are sorted; the zero-padded numbers then sort by
// value. Subfolders such as "dead" are left out, and a missing folder counts as empty.
std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class OutboxTest : public ResearchClientTest {
protected:
    std::filesystem::path OutboxFolder() const { return DataFolder() / kUser; }
};

// A journal that takes at most 4 rows, so that the tests see one close.
constexpr ResearchOutbox::Limits kSmallJournals{50000, 32u << 20, 4, 1u << 20};
// One file per commit: every commit starts a journal of its own.
constexpr ResearchOutbox::Limits kFilePerCommit{50000, 32u << 20, 1, 1u << 20};

// Follows two journals under the limit of 4 rows. A journal is named after the seq of its first
// row, and it is deleted when it can take no more records and all its rows have left.
TEST_F(OutboxTest, CommitsAppendToOneJournalThatGoesWhenItIsFullAndAllAreAccepted) {
    ResearchOutbox outbox(kUser, kSmallJournals, "prefix");
    for (int uid = 1; uid <= 3; ++uid) ASSERT_TRUE(outbox.Add(Row(uid)));
    EXPECT_EQ(outbox.Front(), nullptr) << "a row is sent only once it is on disk";
    ASSERT_TRUE(outbox.Commit());
    // The key is the outbox's prefix and the row's seq. It is what identifies the row to the
    // service when it is sent again.
    ASSERT_EQ(outbox.Front()->key, "prefix-1");
    EXPECT_FALSE(outbox.Accept(2)) << "only the front row can leave";
    for (std::uint64_t seq = 1; seq <= 3; ++seq) EXPECT_TRUE(outbox.Accept(seq));
    EXPECT_EQ(Files(OutboxFolder()), (std::vector<std::string>{"00000000000000000001.rows"}))
        << "the journal stays while it takes records";
    // Rows 1 to 3 used three of the four places, so this row fits in the same journal and fills
    // it.
    ASSERT_TRUE(outbox.Add(Row(4)));
    ASSERT_TRUE(outbox.Commit());
    EXPECT_EQ(Files(OutboxFolder()), (std::vector<std::string>{"00000000000000000001.rows"}));
    EXPECT_EQ(outbox.Stats().commits, 2);
    EXPECT_EQ(outbox.Stats().rowsCommitted, 4u);
    EXPECT_TRUE(outbox.Accept(4));
    EXPECT_TRUE(Files(OutboxFolder()).empty()) << "the full journal went with its last row";

    // Rows 5 and 6 start a new journal and row 7 joins it, which makes three. The later commit of
    // rows 8 and 9 would make five, so it opens the journal named after 8.
    for (int uid = 5; uid <= 6; ++uid) ASSERT_TRUE(outbox.Add(Row(uid)));
    ASSERT_TRUE(outbox.Commit());
    ASSERT_TRUE(outbox.Add(Row(7)));
    ASSERT_TRUE(outbox.Commit());
    EXPECT_TRUE(outbox.Accept(5));
    for (int uid = 8; uid <= 9; ++uid) ASSERT_TRUE(outbox.Add(Row(uid)));
    ASSERT_TRUE(outbox.Commit());
    EXPECT_EQ(Files(OutboxFolder()),
              (std::vector<std::string>{"00000000000000000005.rows", "00000000000000000008.rows"}))
        << "a commit that does not fit starts a journal; the last one stays while it holds pending rows";
    // Draining takes 6 and 7, the last rows of the closed journal, so that file goes. The second
    // journal holds two of four rows and stays open for more, even with nothing pending.
    EXPECT_EQ(Uids(outbox), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(Files(OutboxFolder()), (std::vector<std::string>{"00000000000000000008.rows"}));
}

TEST_F(OutboxTest, PendingRowsSurviveARestartInOrderWithTheirKeysAndTimes) {
    {
        ResearchOutbox outbox(kUser, {}, "first");
        for (int uid = 1; uid <= 5; ++uid) {
            outbox.Add(Row(uid));
            // Commits after uid 2 and uid 4, which leaves two records in one journal and uid 5 in
            // memory.
            if (uid % 2 == 0) outbox.Commit();
        }
        outbox.Accept(1);
        outbox.Accept(2);
        // uid 5 is staged only: a crash now loses it, and only it.
    }
    // Rows accepted from a journal that still holds others come back with their keys, which the
    // service answers without storing them twice.
    ResearchOutbox reopened(kUser, {}, "second");
    // Four, not two: accepting rows 1 and 2 did not take them out of the journal file, which still
    // holds 3 and 4.
    EXPECT_EQ(reopened.LoadedRows(), 4u);
    ASSERT_TRUE(reopened.Front());
    EXPECT_EQ(reopened.Front()->key, "first-1");
    EXPECT_EQ(reopened.Front()->client_time, 1700000000001);
    EXPECT_FLOAT_EQ(reopened.Front()->game_time, 0.5f);
    // Row 5 of the first run never reached the disk, so its number is free: uid 6 gets seq 5, and
    // the new journal is named after 5.
    ASSERT_TRUE(reopened.Add(Row(6)));
    EXPECT_EQ(reopened.Front()->key, "first-1");
    EXPECT_EQ(reopened.Commit(), true);
    EXPECT_EQ(Uids(reopened), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(Files(OutboxFolder()), (std::vector<std::string>{"00000000000000000005.rows"}))
        << "the earlier run's journal went with its last row; this run's takes records";
}

// The same rule within a single record: one accepted row out of three does not change the file, so
// all three return.
TEST_F(OutboxTest, RowsAcceptedFromAPartlySentFileComeBackWithTheirKeys) {
    {
        ResearchOutbox outbox(kUser, {}, "first");
        for (int uid = 1; uid <= 3; ++uid) outbox.Add(Row(uid));
        outbox.Commit();
        outbox.Accept(1);
    }
    ResearchOutbox reopened(kUser, {}, "second");
    ASSERT_TRUE(reopened.Front());
    EXPECT_EQ(reopened.Front()->key, "first-1");
    EXPECT_EQ(Uids(reopened), (std::vector<int>{1, 2, 3}));
    // The new run does not append to the earlier run's journal, so that file goes with its last
    // row, and nothing was committed here to start another.
    EXPECT_TRUE(Files(OutboxFolder()).empty());
}

// Damage before the last record is no torn write: a whole record follows it. The file is therefore
// kept under another name, and the rows that can still be read are loaded.
TEST_F(OutboxTest, ADamagedFileIsSetAsideAndItsReadableRowsStayInOrder) {
    {
        ResearchOutbox outbox(kUser, {}, "k");
        for (int uid = 1; uid <= 3; ++uid) outbox.Add(Row(uid));
        outbox.Commit();
        for (int uid = 4; uid <= 5; ++uid) outbox.Add(Row(uid));
        outbox.Commit();
    }
    // Row 2 damaged in the journal's first record; the second record is whole.
    const auto first = OutboxFolder() / "00000000000000000001.rows";
    std::string text = (std::stringstream() << std::ifstream(first).rdbuf()).str();
    // Ten bytes replace ten bytes, so only row 2 is spoiled and everything after it keeps its
    // position.
    text.replace(text.find("{\"seq\":2"), 10, "##garbage#");
    std::ofstream(first, std::ios::binary | std::ios::trunc) << text;

    log.Clear();
    ResearchOutbox reopened(kUser, {}, "k2");
    EXPECT_EQ(log.Count("set aside the damaged file"), 1);
    EXPECT_EQ(Uids(reopened), (std::vector<int>{1, 3, 4, 5}));
    int asides = 0;
    // The comparison yields 0 or 1, so the sum counts the matching names.
    for (const auto& name : Files(OutboxFolder())) asides += name.find(".corrupt-") != std::string::npos;
    EXPECT_EQ(asides, 1);

    // An unreadable state file is set aside too; the outbox still opens.
    std::ofstream(OutboxFolder() / "state.json") << "{";
    // The rows were drained above, so an outbox that opens properly has nothing pending.
    ResearchOutbox again(kUser, {}, "k3");
    EXPECT_EQ(again.PendingRows(), 0u);
}

TEST_F(OutboxTest, AFullOutboxRefusesNewRowsAndKeepsTheCount) {
    {
        // Three rows is the bound that is hit here; a megabyte is far more than five such rows
        // need.
        ResearchOutbox outbox(kUser, {3, 1u << 20}, "k");
        for (int uid = 1; uid <= 5; ++uid) outbox.Add(Row(uid));
        EXPECT_EQ(outbox.PendingRows(), 3u);
        EXPECT_EQ(outbox.DroppedRows(), 2u);
        outbox.Commit();
        // Two rows were refused but one warning is logged, so a full outbox does not flood the
        // log.
        EXPECT_EQ(log.Count("Research outbox is full"), 1);
    }
    ResearchOutbox reopened(kUser, {3, 1u << 20}, "k");
    // The count is read back from disk, so losses from an earlier run stay visible.
    EXPECT_EQ(reopened.DroppedRows(), 2u);
    EXPECT_EQ(Uids(reopened), (std::vector<int>{1, 2, 3}));

    // Now the row bound of 100 is out of reach, and 300 bytes hold one row but not two.
    ResearchOutbox small(kUser, {100, 300}, "k");
    EXPECT_TRUE(small.Add(Row(1)));
    EXPECT_FALSE(small.Add(Row(2))) << "the byte bound holds too";
}

// A refused row must not block the ones behind it: it moves to a file of its own under "dead",
// named by its seq, with the reason, the status and its data.
TEST_F(OutboxTest, ARowRefusedForGoodIsKeptWithItsReason) {
    ResearchOutbox outbox(kUser, {}, "k");
    outbox.Add(Row(1));
    outbox.Add(Row(2));
    outbox.Commit();
    ASSERT_TRUE(outbox.DeadLetter(1, "\"data.uid\" must be a whole number", 400));
    EXPECT_EQ(outbox.Front()->seq, 2u);
    const auto dead = engine::ReadJsonFile(OutboxFolder() / "dead" / "00000000000000000001.json");
    EXPECT_EQ(dead["reason"], "\"data.uid\" must be a whole number");
    EXPECT_EQ(dead["http_status"], 400);
    EXPECT_EQ(dead["data"]["uid"], 1);
    // After this no row is pending, so the next number can't be derived from the pending rows
    // alone.
    outbox.Accept(2);
    // Row numbers go on after the dead letters, so a later one never replaces them.
    ResearchOutbox reopened(kUser, {}, "k");
    EXPECT_GT(reopened.Add(Row(3))->seq, 1u);
}

// A commit writes "<file>.<pid>.atomic-tmp", syncs it and renames it; a kill in between leaves
// complete rows under the temporary name.
TEST_F(OutboxTest, CommitsOfAProcessKilledBeforeTheRenameAreRecoveredOnceAtTheNextStart) {
    {
        ResearchOutbox outbox(kUser, kFilePerCommit, "k");
        // The commit holds two rows although the limit is one: a commit is not split over
        // journals, the limit only makes the next commit start another file.
        for (int uid = 1; uid <= 2; ++uid) outbox.Add(Row(uid));
        ASSERT_TRUE(outbox.Commit());
        for (int uid = 3; uid <= 5; ++uid) outbox.Add(Row(uid));
        // The write stops between the temporary file and its rename, so rows 3 to 5 lie complete
        // under the temporary name while Commit reports failure.
        engine::AtomicFile::SimulateCrashBeforeRename(true);
        EXPECT_FALSE(outbox.Commit());
        engine::AtomicFile::SimulateCrashBeforeRename(false);
    }
    const auto folder = OutboxFolder();
    // Builds the name another process would have used; the pids 1 and 2 below stand for such
    // processes.
    const auto temporary = [&](const std::string& segment, int pid) {
        return folder / (segment + "." + std::to_string(pid) + ".atomic-tmp");
    };
    ASSERT_TRUE(
        std::filesystem::exists(engine::AtomicFile::TemporaryPath(folder / "00000000000000000003.rows")));
    // A leftover that repeats rows of a real file, and one cut off in its last row.
    std::filesystem::copy_file(folder / "00000000000000000001.rows",
                               temporary("00000000000000000001.rows", 1));
    {
        // A second outbox in a subfolder serves to produce a real two-row record, which is then
        // altered and planted in the first folder.
        ResearchOutbox more(kUser + "more/", {}, "m");
        for (int uid = 6; uid <= 7; ++uid) more.Add(Row(uid));
        ASSERT_TRUE(more.Commit());
    }
    std::string torn = (std::stringstream()
                        << std::ifstream(DataFolder() / kUser / "more" / "00000000000000000001.rows").rdbuf())
                           .str();
    // Rows 6 and 7 of another outbox, renumbered 6 and 7 here; the record loses its end, so
    // neither of its rows counts as written.
    for (auto [from, to] : {std::pair{"\"seq\":1", "\"seq\":6"}, std::pair{"\"seq\":2", "\"seq\":7"}})
        torn.replace(torn.find(from), std::string(from).size(), to);
    // The missing five bytes come off the end of the file, so the closing line of the record is
    // incomplete.
    torn.resize(torn.size() - 5);
    std::ofstream(temporary("00000000000000000006.rows", 2), std::ios::binary) << torn;

    log.Clear();
    ResearchOutbox reopened(kUser, {}, "k2");
    // Rows 3, 4 and 5 from the interrupted commit. The copy of the first file adds none, since its
    // rows 1 and 2 are already there.
    EXPECT_EQ(log.Count("recovered 3 rows"), 1);
    EXPECT_EQ(log.Count("set aside the unfinished commit"), 1);
    // Each uid appears once and in order, and neither 6 nor 7 from the torn file gets in.
    EXPECT_EQ(Uids(reopened), (std::vector<int>{1, 2, 3, 4, 5}));
    for (const auto& name : Files(folder))
        EXPECT_TRUE(name.find(".atomic-tmp") == std::string::npos ||
                    name.find(".corrupt-") != std::string::npos)
            << name << " is left behind";
}

// A game killed while it appended a commit to its journal leaves that record torn: cut off, or
// with bytes that never reached the disk. The commit never returned, so none of its rows was sent:
// it is dropped, and the records before it stay.
TEST_F(OutboxTest, ATornLastRecordOfAJournalIsDroppedAndTheRecordsBeforeItStay) {
    // Every entry damages the second record, rows 3 and 4, in a different way. The zeros leave the
    // commit line whole, so finding that line is not enough to accept a record; its rows must be
    // checked too.
    const std::vector<std::pair<std::string, std::function<void(std::string&)>>> tears = {
        {"cut off in a row", [](std::string& text) { text.resize(text.find("{\"seq\":4") + 20); }},
        {"cut off before its commit line", [](std::string& text) { text.resize(text.rfind("#commit")); }},
        {"commit line cut off", [](std::string& text) { text.resize(text.size() - 3); }},
        {"a row never written (zeros)",
         [](std::string& text) {
             const auto row = text.find("{\"seq\":3");
             std::fill(text.begin() + static_cast<long>(row), text.begin() + static_cast<long>(row) + 30,
                       '\0');
         }},
    };
    for (const auto& [name, tear] : tears) {
        SCOPED_TRACE(name);
        // Each case starts from an empty folder, so that the journal is again numbered from 1.
        std::filesystem::remove_all(OutboxFolder());
        {
            ResearchOutbox outbox(kUser, {}, "k");
            for (int uid = 1; uid <= 4; ++uid) {
                outbox.Add(Row(uid));
                // Two commits of two rows give one journal with two records.
                if (uid % 2 == 0) {
                    ASSERT_TRUE(outbox.Commit());
                }
            }
        }
        const auto journal = OutboxFolder() / "00000000000000000001.rows";
        std::string text = (std::stringstream() << std::ifstream(journal, std::ios::binary).rdbuf()).str();
        tear(text);
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << text;

        log.Clear();
        ResearchOutbox reopened(kUser, {}, "k2");
        EXPECT_EQ(log.Count(engine::LogSeverity::Warning, "dropped the unfinished last commit"), 1);
        // Unlike damage in an earlier record, a torn end is the normal trace of a kill, so no copy
        // of the file is set aside.
        EXPECT_EQ(log.Count("set aside"), 0);
        // Row 3 is left out even where its own text survived: a record counts as a whole or not at
        // all.
        EXPECT_EQ(Uids(reopened), (std::vector<int>{1, 2}));
    }
}

TEST_F(OutboxTest, AnEmptyRowFileOrAFolderUnderARowFileNameIsLoggedAndSetAside) {
    std::filesystem::create_directories(OutboxFolder() / "00000000000000000004.rows");
    // Opening the stream creates the file and nothing is written to it, so its length is zero.
    std::ofstream(OutboxFolder() / "00000000000000000001.rows").flush();
    log.Clear();
    ResearchOutbox outbox(kUser, {}, "k");
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning, "is empty: the rows it was written with are gone"), 1);
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning, "is a folder, not a row file"), 1);
    int asides = 0;
    // Iterates directly rather than through Files, which would skip the folder that was renamed.
    for (const auto& entry : std::filesystem::directory_iterator(OutboxFolder()))
        asides += entry.path().filename().string().find(".rows.corrupt-") != std::string::npos;
    EXPECT_EQ(asides, 2);
    EXPECT_EQ(outbox.PendingRows(), 0u);
}

// ---- Writes off the main thread ------------------------------------------------------------

// The data folder with a disk that holds every outbox write until it is let through, and can
// refuse them (as a full disk does). Its writes run on the durable writer's thread.
class SlowDisk : public engine::FileSystemDataBackend {
public:
    using FileSystemDataBackend::FileSystemDataBackend;
    // Runs on the writer's thread, and blocks it in Pass until the test opens the disk.
    bool WriteText(const std::filesystem::path& relative, std::string_view text) override {
        if (!Pass(relative)) return false;
        return FileSystemDataBackend::WriteText(relative, text);
    }
    bool AppendText(const std::filesystem::path& relative, std::string_view text) override {
        if (!Pass(relative)) return false;
        return FileSystemDataBackend::AppendText(relative, text);
    }
    // The flag is set under the mutex, so a writer can't check it and then miss the notification.
    // Once open, the disk stays open; to make later writes fail, use refuse.
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    // Atomic because the test sets it while the writer's thread may be reading it.
    std::atomic<bool> refuse{false};
    // Counts the attempts that got past the gate, refused ones included.
    std::atomic<int> writes{0};

private:
    // Only paths inside an outbox are held; the game's other files are written at once.
    // generic_string gives forward slashes on every platform, which the search relies on.
    bool Pass(const std::filesystem::path& relative) {
        if (relative.generic_string().find("/outbox/") == std::string::npos) return true;
        std::unique_lock lock(mutex);
        // The predicate is tested before waiting, so a write that comes after Open goes straight
        // through.
        changed.wait(lock, [&] { return open; });
        ++writes;
        if (!refuse) return true;
        // Reports the failure the way a real write would, so the outbox has a cause to log.
        engine::AtomicFile::ReportFailure("Cannot write " + relative.generic_string() +
                                          ": No space left on device");
        return false;
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};

class BackgroundWriteTest : public OutboxTest {
protected:
    void SetUp() override {
        OutboxTest::SetUp();
        auto owned = std::make_unique<SlowDisk>(DataFolder());
        // The raw pointer is taken before the backend is moved into PersistentData, which owns it
        // from then on.
        disk = owned.get();
        engine::PersistentData::SetBackend(std::move(owned));
    }
    void TearDown() override {
        // The disk must be opened first: a held write would keep Flush waiting until its five
        // seconds ran out. The flush then ensures that no write is still running when the base
        // class tears down.
        disk->Open();
        ASSERT_TRUE(engine::DurableWriter::Shared().Flush(std::chrono::seconds(5)));
        OutboxTest::TearDown();
    }
    // One frame's rows, handed to the writer as its commit at the end of the frame does.
    static void Frame(ResearchOutbox& outbox, std::initializer_list<int> uids) {
        for (int uid : uids) ASSERT_TRUE(outbox.Add(Row(uid)));
        // Returns without waiting for the disk, so several frames can be queued while the writer
        // is held.
        outbox.BeginCommit();
    }
    // Flush waits for the writer's thread, and Poll then lets the outbox take in the results;
    // without it the rows would still count as unwritten. Open the disk before calling this.
    static void Drain(ResearchOutbox& outbox) {
        ASSERT_TRUE(engine::DurableWriter::Shared().Flush(std::chrono::seconds(5)));
        outbox.Poll();
    }
    // The records of a journal, as the uids of their rows.
    std::vector<std::vector<int>> Records(const std::string& name) const {
        // Starts with one empty record, and each commit line closes the current one and opens the
        // next. Rows 1, 2, commit, 3, commit give {1,2}, {3}, {}, and the last is dropped at the
        // end. Rows with no commit line after them are dropped with it.
        std::vector<std::vector<int>> records(1);
        std::ifstream in(OutboxFolder() / name);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("#commit"))
                records.emplace_back();
            else if (!line.starts_with("#"))
                records.back().push_back(OutboxRow::FromLine(line).Data()["uid"].get<int>());
        }
        records.pop_back();
        return records;
    }
    SlowDisk* disk = nullptr;
};

TEST_F(BackgroundWriteTest, EachFramesRecordReachesTheJournalInOrderAndItsRowsAreSentOnlyOnceWritten) {
    ResearchOutbox outbox(kUser, {}, "prefix");
    Frame(outbox, {1, 2});
    Frame(outbox, {3});
    Frame(outbox, {4, 5});
    // The gate is still closed, so all three records are waiting and none of the five rows may be
    // offered yet.
    EXPECT_TRUE(outbox.Writing());
    EXPECT_EQ(outbox.Front(), nullptr) << "nothing is sent before its record is on disk";
    EXPECT_EQ(outbox.MemoryOnlyRows(), 5u);
    outbox.Poll();  // a frame while the disk still holds them
    EXPECT_EQ(outbox.Front(), nullptr);

    disk->Open();
    Drain(outbox);
    EXPECT_FALSE(outbox.Writing());
    EXPECT_EQ(outbox.StoredRows(), 5u);
    // One record per frame: records that wait together are not merged, and their order is that of
    // the frames.
    EXPECT_EQ(Records("00000000000000000001.rows"), (std::vector<std::vector<int>>{{1, 2}, {3}, {4, 5}}));
    ResearchOutbox reopened(kUser, {}, "prefix");
    EXPECT_EQ(Uids(reopened), (std::vector<int>{1, 2, 3, 4, 5}));
}

// After a refusal the end of the journal can't be relied on, so nothing more is appended to it.
// The rows wait in memory and go together into a new journal.
TEST_F(BackgroundWriteTest,
       ARecordTheDiskRefusesKeepsItsRowsAndThoseAfterItInMemoryUntilANewJournalTakesThem) {
    ResearchOutbox outbox(kUser, {}, "prefix");
    disk->Open();
    Frame(outbox, {1});
    Drain(outbox);
    ASSERT_EQ(outbox.StoredRows(), 1u);

    disk->refuse = true;
    Frame(outbox, {2});
    Frame(outbox, {3});  // queued behind the refused one: never appended after a record that may be torn
    Drain(outbox);
    // One write for row 1 and one refused for row 2.
    EXPECT_EQ(disk->writes, 2) << "the record after the refused one is not attempted";
    EXPECT_EQ(outbox.StoredRows(), 1u);
    EXPECT_EQ(outbox.MemoryOnlyRows(), 2u) << "nothing is reported as safe that is not";
    // Row 3's commit counts as failed as well, although it was not tried, because its row is no
    // safer than row 2.
    EXPECT_EQ(outbox.Stats().failedCommits, 2);
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning, "exist only in memory"), 1);
    ASSERT_TRUE(outbox.Accept(1));
    EXPECT_EQ(outbox.Front(), nullptr) << "rows only in memory wait while the disk may take them";

    disk->refuse = false;
    // No rows were added since; the commit picks up the two that are still only in memory. They
    // form one record in a journal named after row 2.
    outbox.BeginCommit();  // the retry: a journal of its own
    Drain(outbox);
    EXPECT_EQ(outbox.MemoryOnlyRows(), 0u);
    EXPECT_EQ(log.Count("can be written again; 2 rows that were only in memory are stored"), 1);
    EXPECT_EQ(Records("00000000000000000002.rows"), (std::vector<std::vector<int>>{{2, 3}}));
    ResearchOutbox reopened(kUser, {}, "prefix");
    EXPECT_EQ(Uids(reopened), (std::vector<int>{2, 3}));
}

// Goes through DataManager and the running world instead of a bare outbox, so the wait on quitting
// is tested where the game does it.
TEST_F(BackgroundWriteTest, QuittingWithRecordsQueuedWaitsUntilAllAreOnDisk) {
    using Action = KitchenTestDatabase::UserAction;
    std::vector<engine::Task<Orv::DataCollection::DataManager::SaveAnswer>> saves;
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 4; ++i) {
            Action row;
            // Numbers the rows 1 to 12 across the frames: the last one is 2 * 4 + 3 + 1 = 12.
            row.uid = frame * 4 + i + 1;
            saves.push_back(Orv::DataCollection::DataManager::Save(row));
        }
        // The end of each frame hands its four rows to the writer, which makes three queued
        // records.
        world->StepFrames(1);
    }
    const auto runs = Orv::DataCollection::TrelisOutboxSender::Current();
    EXPECT_EQ(runs->StoredRows(), 0u) << "the disk holds every record";
    // The disk gets going while the game quits.
    std::thread slow([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        disk->Open();
    });
    // Must not return before the records are written. Nothing after it flushes, so the counts
    // below show whether it waited.
    engine::Application::RaiseQuit();
    slow.join();
    EXPECT_EQ(runs->StoredRows(), 12u);
    EXPECT_EQ(runs->MemoryOnlyRows(), 0u);
    std::vector<int> uids;
    // Searches all subfolders, because each run keeps its journals in a folder of its own.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
        if (entry.path().extension() == ".rows") {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                if (!line.starts_with("#"))
                    uids.push_back(OutboxRow::FromLine(line).Data()["uid"].get<int>());
        }
    std::vector<int> expected(12);
    std::iota(expected.begin(), expected.end(), 1);
    // The uids are compared as they were read, without sorting, so this checks the order as well
    // as the number of rows.
    EXPECT_EQ(uids, expected);
}

// The ceiling for attempt n is 2^(n-1) seconds, at most 300: attempt 9 gives 256, and attempt 10
// would give 512 and is cut to 300. The delay itself is drawn between 0 and that ceiling.
TEST(RetryBackoff, DoublesFromTheBaseUpToTheCapWithFullJitter) {
    RetryBackoff backoff;
    EXPECT_DOUBLE_EQ(backoff.Ceiling(1), 1.0);
    EXPECT_DOUBLE_EQ(backoff.Ceiling(2), 2.0);
    EXPECT_DOUBLE_EQ(backoff.Ceiling(9), 256.0);
    EXPECT_DOUBLE_EQ(backoff.Ceiling(10), 300.0);
    EXPECT_DOUBLE_EQ(backoff.Ceiling(1000), 300.0);
    // A fixed seed makes the draws the same on every run.
    engine::Random random(7);
    double low = 1e9, high = 0;
    for (int i = 0; i < 2000; ++i) {
        // Attempt 4 has a ceiling of 8 seconds. The checks on the lowest and highest of 2000 draws
        // show that the whole range is used, not just its upper part.
        const double delay = backoff.NextDelay(4, std::nullopt, random);
        low = std::min(low, delay);
        high = std::max(high, delay);
    }
    EXPECT_GE(low, 0.0);
    EXPECT_LT(low, 0.5);
    EXPECT_LE(high, 8.0);
    EXPECT_GT(high, 7.5);
    // Retry-After is a floor, itself capped.
    for (int i = 0; i < 50; ++i) EXPECT_GE(backoff.NextDelay(1, 30.0, random), 30.0);
    // The 4000 seconds asked for exceed the cap, so the wait is exactly 300, with no jitter left.
    EXPECT_DOUBLE_EQ(backoff.NextDelay(1, 4000.0, random), 300.0);
}

TEST(RetryBackoff, ReadsRetryAfterAsSecondsOrAnHttpDate) {
    // A date is turned into a wait by subtracting this: 08:50:37 is 60 seconds ahead. A date
    // already past gives 0 and not a negative wait, while text that can't be read gives nullopt.
    const std::int64_t now = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT
    struct Case {
        std::string header;
        std::optional<double> seconds;
    };
    for (const auto& c : std::vector<Case>{{"120", 120.0},
                                           {" 0 ", 0.0},
                                           {"Sun, 06 Nov 1994 08:50:37 GMT", 60.0},
                                           {"Sun, 06 Nov 1994 08:00:00 GMT", 0.0},
                                           {"Sun, 06 Nov 1994 08:50:37 CET", std::nullopt},
                                           {"-5", std::nullopt},
                                           {"soon", std::nullopt},
                                           {"", std::nullopt}})
        EXPECT_EQ(RetryBackoff::ParseRetryAfter(c.header, now), c.seconds) << c.header;
}

TEST(TrelisRowAnswer, JudgesEveryKindOfAnswer) {
    using V = TrelisRowAnswer::Verdict;
    const std::string stored = R"({"success": true, "code": "", "message": "",
                                   "data": {"session_token": "t", "install_id": "i", "insert_id": 12}})";
    const std::string refused = R"({"success": false, "code": "bad_row", "message": "\"data.uid\" is bad"})";
    struct Case {
        long status;
        std::string body;
        bool networkError;
        V verdict;
    };
    // The status decides first: a 503 is retried even when its body says "bad_row". Below that the
    // body counts: a 400 means refusal unless its code is "unknown_session", and a 200 that is not
    // the service's JSON is retried, since something in between may have answered.
    for (const auto& c : std::vector<Case>{
             {200, stored, false, V::Accepted},
             {200, R"({"success": false, "code": "retired", "message": "retired"})", false, V::Refused},
             {200, "<html>proxy</html>", false, V::Retry},
             {0, "", true, V::Retry},
             {408, "", false, V::Retry},
             {429, "", false, V::Retry},
             {500, "", false, V::Retry},
             {503, refused, false, V::Retry},
             {400, refused, false, V::Refused},
             {401, "", false, V::NotAuthorized},
             {403, R"({"success": false, "code": "origin_not_allowed", "message": "no"})", false,
              V::NotAuthorized},
             {413, "", false, V::Refused},
             {400, R"({"success": false, "code": "unknown_session", "message": "ask again"})", false,
              V::RenewSession},
         }) {
        engine::HttpResponse response;
        response.status = c.status;
        response.body = c.body;
        response.networkError = c.networkError;
        const auto judged = TrelisRowAnswer::Judge(response, 0);
        EXPECT_EQ(judged.verdict, c.verdict) << c.status << " " << c.body;
        if (judged.verdict == V::Accepted) {
            EXPECT_EQ(judged.answer.data.insert_id, 12);
        }
    }
    engine::HttpResponse busy;
    busy.status = 429;
    // The header name is in lower case here, so the lookup has to accept that spelling.
    busy.headers.emplace_back("retry-after", "7");
    EXPECT_EQ(TrelisRowAnswer::Judge(busy, 0).retryAfterSeconds, std::optional<double>(7.0));
    // The reason joins the status and the message from the body, with the JSON escapes already
    // resolved.
    EXPECT_EQ(TrelisRowAnswer::Judge(engine::HttpResponse{400, refused, {}, false, false, ""}, 0).reason,
              "HTTP 400: \"data.uid\" is bad");
}

// The row is encoded once and its text spliced into the outbox line and the envelope: both must
// be byte for byte what encoding the whole document gives, whatever the row holds.
TEST(OutboxRow, SplicedTextIsTheWholeDocumentsEncoding) {
    // An empty object, text with a line break, quotes and characters outside ASCII, and nested
    // values. The bytes ff fe are not valid UTF-8, which nlohmann's dump rejects by default, so
    // the writer has to handle them itself.
    const std::vector<nlohmann::ordered_json> rows = {
        nlohmann::ordered_json::object(),
        {{"uid", 7}, {"pid", "line\nbreak \"quoted\" \u00e9 \U0001F600"}, {"ratio", 0.1}, {"none", nullptr}},
        {{"nested", {{"list", {1, 2.5, "x"}}}}, {"bad_utf8", std::string("\xff\xfe", 2)}},
    };
    for (const auto& data : rows) {
        // Each row is tried without a session token and with one that holds a tab, which needs
        // escaping.
        for (const std::optional<std::string>& token :
             {std::optional<std::string>(), std::optional<std::string>("t\t")}) {
            Orv::DataCollection::TrelisRequestObject envelope;
            envelope.table_name = "User\"Action";
            envelope.data = data;
            envelope.client_time = 1766400000123;
            envelope.game_time = 12.3f;
            envelope.gp_version_id = "4";
            envelope.game_id = "99";
            envelope.install_id = "inst";
            envelope.session_token = token;
            envelope.anon_token = "anon";
            envelope.metric_data = Orv::DataCollection::MetricData::CurrentText();
            envelope.trelis_version = "2.0";
            // The left side splices in data that is already encoded, the right side encodes
            // everything in one go.
            EXPECT_EQ(envelope.ToJsonText(engine::WriteJson(data)), engine::WriteJson(envelope.ToJson()));
        }
        OutboxRow row = Row(3);
        row.seq = 5;
        row.key = "k-5";
        row.SetData(data);
        row.game_time = 0.3f;
        row.metric_data = "{\"dpi\":96}";
        // Every byte the writer escapes, as the outbox writes it itself; and text that is not ASCII.
        row.table_name = std::string("T\x01\x1f\b\f\n\r\t\"\\/\x7f", 13);
        row.install_id = "inst \u00e9";
        // ordered_json writes the fields in this order, so the list also fixes their order in the
        // line. The length 13 given for table_name takes in the closing zero byte. game_time goes
        // through FloatToJson because 0.3f widened to a double would print as 0.30000001192092896.
        nlohmann::ordered_json whole = {{"seq", row.seq},
                                        {"key", row.key},
                                        {"table_name", row.table_name},
                                        {"data", data},
                                        {"client_time", row.client_time},
                                        {"game_time", engine::FieldJsonWriter::FloatToJson(row.game_time)},
                                        {"game_id", row.game_id},
                                        {"install_id", row.install_id},
                                        {"metric_data", row.metric_data},
                                        {"trelis_version", row.trelis_version}};
        EXPECT_EQ(row.ToLine(), engine::WriteJson(whole));
        // Reading a line and writing it again must change nothing, or a row would differ after a
        // restart.
        EXPECT_EQ(OutboxRow::FromLine(row.ToLine()).ToLine(), row.ToLine());
    }
}

}  // namespace
}  // namespace velmora_tests
