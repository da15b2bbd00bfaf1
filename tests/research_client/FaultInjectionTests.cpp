// Every row the game saves reaches the platform server's database exactly once and in order,
// whatever happens between them: the server down, 503 answers, dropped connections before and
// after the server stored a row, answers slower than the time-out, the server killed, damaged
// outbox files, and the game itself killed (kill -9) and started again.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string_view>

#include "BatchAdapter.h"
#include "FaultProxy.h"
#include "ResearchFixture.h"
#include "TestRows.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileSystemDataBackend.h"
#include "tests/support/PlatformServerFixture.h"

// POSIX leaves this declaration to the program. The kill test copies the environment from it
// before adding two variables for the child.
extern char** environ;

namespace velmora_tests {
namespace {

using Orv::DataCollection::DataManager;
using Orv::DataCollection::TrelisOutboxSender;
using Action = KitchenTestDatabase::UserAction;
using Fault = FaultProxy::Fault;

// Both ends are included and the numbers are text, as ReadColumn returns them: Sequence(1, 3)
// gives "1", "2", "3". A `last` below `first` gives an empty list.
std::vector<std::string> Sequence(int first, int last) {
    std::vector<std::string> uids;
    for (int uid = first; uid <= last; ++uid) uids.push_back(std::to_string(uid));
    return uids;
}

// Policies use this to hit row uploads only. Other requests through the proxy, which have no such
// path, pass untouched.
bool IsSave(const std::string& target) {
    return target.find("/trelis/save") != std::string::npos;
}

// Each scenario runs twice: rows sent one per request, and in batches (a service that advertises
// them; small batches, so that faults meet many of them).
class FaultInjectionTest : public ResearchClientTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ResearchClientTest::SetUp();
        // The server itself offers no batches: the adapter offers small ones, so faults meet many.
        test_support::PlatformServerFixture::Options options;
        options.extraConfig = R"({"save_batch": false})";
        server = std::make_unique<test_support::PlatformServerFixture>(options);
        server->Start();
        if (Batched()) adapter = std::make_unique<BatchAdapter>(server->Port(), 8, 262144);
        proxy = std::make_unique<FaultProxy>(adapter ? adapter->Port() : server->Port(), nullptr, 1.0);
        PointAt(proxy->BaseUrl());
        StoreSession("anon-token", "anon");
        started = std::chrono::steady_clock::now();
    }
    void TearDown() override {
        ResearchClientTest::TearDown();
        proxy.reset();
        adapter.reset();
        server.reset();
    }

    virtual bool Batched() const { return GetParam(); }

    // Enough faults met for the scenario to mean something: batches make fewer requests.
    std::size_t Enough(std::size_t oneRow) const { return adapter ? 1 : oneRow; }

    // Where the game's requests end up, past the proxy (and the batch form, when it is on).
    void Upstream(int port) {
        if (adapter)
            adapter->SetUpstreamPort(port);
        else
            proxy->SetUpstreamPort(port);
    }

    // Saves rows `first`..`last`, `perFrame` of them in each frame, while frames run.
    void Play(int first, int last, int perFrame = 1) {
        // The inner loop advances `uid`, so the outer one counts frames: Play(1, 150, 3) takes 50
        // frames, and Play(1, 10, 3) saves 3, 3, 3 and 1.
        Action row;
        row.event_id = KitchenTestDatabase::EventTypes::PICK_UP_OBJECT;
        for (int uid = first; uid <= last;) {
            for (int i = 0; i < perFrame && uid <= last; ++i, ++uid) {
                row.uid = uid;
                Forget(DataManager::Save(row));
            }
            world->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The maximum keeps the highest uid across several Play calls in one test.
        saved = std::max(saved, last);
    }

public:
    // Public and static because ChildGame, which does not derive from this fixture, uses it too.
    static void Forget(engine::Task<DataManager::SaveAnswer> task) {
        // Failures here are "the outbox closed" at the end of a test, not lost rows.
        auto watcher = [](engine::Task<DataManager::SaveAnswer> t) -> engine::Task<void> {
            try {
                co_await t;
            } catch (...) {
            }
        };
        // The task moves into a parameter, which is kept in the coroutine's own frame. A lambda
        // capture would be gone when this function returns, while the coroutine may still be
        // waiting.
        auto detached = watcher(std::move(task));
    }

protected:
    std::vector<std::string> Stored() {
        return ReadColumn(server->Store(), "SELECT uid FROM user_action ORDER BY id");
    }

    // Runs until every saved row is stored, then checks: each once, in order.
    void ExpectEveryRowStoredOnceInOrder(const std::string& scenario, double wallSeconds = 60.0) {
        const bool arrived =
            RunUntil([&] { return Stored().size() >= static_cast<std::size_t>(saved); }, wallSeconds);
        RunFor(0.2);  // anything still arriving would be a duplicate
        EXPECT_TRUE(arrived) << Stored().size() << " of " << saved;
        EXPECT_EQ(Stored(), Sequence(1, saved));
        EXPECT_EQ(TrelisOutboxSender::Current()->PendingRows(), 0u);
        if (adapter) {
            EXPECT_GT(adapter->BatchedRows(), 0u) << "no row went in a batch";
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const auto stats = TrelisOutboxSender::Current()->Stats();
        std::cout << "[figures] " << scenario << ": rows saved " << saved << ", stored " << Stored().size()
                  << ", requests through the proxy " << proxy->Requests()
                  << " (503: " << proxy->Count(Fault::ServiceUnavailable)
                  << ", dropped before: " << proxy->Count(Fault::DropBeforeForward)
                  << ", dropped after storing: " << proxy->Count(Fault::DropAfterForward)
                  << ", slow: " << proxy->Count(Fault::Slow) << "), "
                  << (adapter ? std::to_string(adapter->Batches()) + " batches of " +
                                    std::to_string(adapter->BatchedRows()) + " rows, "
                              : std::string())
                  << "idempotency keys stored "
                  << ReadColumn(server->Store(), "SELECT COUNT(*) FROM idempotency_keys").at(0)
                  << "; outbox commits " << stats.commits << " (mean "
                  << (stats.commits ? 1000.0 * stats.totalSeconds / static_cast<double>(stats.commits) : 0.0)
                  << " ms, max " << 1000.0 * stats.maxSeconds << " ms); " << seconds << " s\n";
    }

    std::unique_ptr<test_support::PlatformServerFixture> server;
    std::unique_ptr<BatchAdapter> adapter;
    std::unique_ptr<FaultProxy> proxy;
    // Highest uid saved so far. It is also the number of rows expected, since uids start at 1 and
    // have no gaps.
    int saved = 0;
    std::chrono::steady_clock::time_point started;
};

TEST_P(FaultInjectionTest, ServerDownForAWhile) {
    server->Stop();
    Play(1, 40);
    RunFor(1.0);
    server->Start();
    Upstream(server->Port());
    Play(41, 60);
    ExpectEveryRowStoredOnceInOrder("server down for a while");
}

TEST_P(FaultInjectionTest, ThirtyPercentAnswered503) {
    std::mt19937 random(20261223);
    proxy->SetPolicy([random](std::size_t, const std::string& target) mutable {
        return IsSave(target) && random() % 100 < 30 ? Fault::ServiceUnavailable : Fault::Pass;
    });
    Play(1, 150, 3);
    ExpectEveryRowStoredOnceInOrder("30 % answered 503");
    EXPECT_GT(proxy->Count(Fault::ServiceUnavailable), Enough(20));
}

TEST_P(FaultInjectionTest, ConnectionsDroppedBeforeAndAfterTheServerStoredTheRow) {
    proxy->SetPolicy([](std::size_t index, const std::string& target) {
        if (!IsSave(target)) return Fault::Pass;
        if (index % 5 == 1) return Fault::DropBeforeForward;
        if (index % 5 == 3) return Fault::DropAfterForward;
        return Fault::Pass;
    });
    Play(1, 80, 2);
    ExpectEveryRowStoredOnceInOrder("dropped connections");
    EXPECT_GT(proxy->Count(Fault::DropAfterForward), Enough(10));
}

TEST_P(FaultInjectionTest, AnswersSlowerThanTheTimeOut) {
    TrelisOutboxSender::options().requestTimeoutSeconds = 0.3;
    proxy->SetPolicy([](std::size_t index, const std::string& target) {
        return IsSave(target) && index % 4 == 2 ? Fault::Slow : Fault::Pass;
    });
    Play(1, 40);
    ExpectEveryRowStoredOnceInOrder("slow answers past the time-out");
    EXPECT_GT(proxy->Count(Fault::Slow), Enough(5));
}

TEST_P(FaultInjectionTest, ServerKilledAndStartedAgain) {
    Play(1, 30);
    ASSERT_TRUE(RunUntil([&] { return Stored().size() >= 10; }));
    server->Kill();
    Play(31, 60);
    server->Restart();
    Upstream(server->Port());
    Play(61, 70);
    ExpectEveryRowStoredOnceInOrder("server killed");
}

TEST_P(FaultInjectionTest, DamagedOutboxFilesAtTheNextStart) {
    // A row file per frame, so that each kind of damage has a file of its own.
    TrelisOutboxSender::options().limits.journalRows = 1;
    server->Stop();
    for (int frame = 0; frame < 6; ++frame) Play(frame * 5 + 1, frame * 5 + 5, 5);
    Restart(true);
    const auto outboxes = DataFolder() / "OrvLocalStorageForDataCollection" / "-1" / "outbox";
    std::vector<std::filesystem::path> segments;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outboxes))
        if (entry.path().extension() == ".rows") segments.push_back(entry.path());
    std::sort(segments.begin(), segments.end());
    ASSERT_GE(segments.size(), 3u);
    const auto outbox = segments[0].parent_path();  // the run folder the rows were saved in
    // A torn last record, a file of noise under a row-file name, and a broken state file.
    std::ofstream(segments[1], std::ios::app | std::ios::binary) << "{\"seq\": 999, \"key\": \"torn";
    std::ofstream(outbox / "00000000000000000013.rows", std::ios::binary)
        << std::string("\x00\xff\x10garbage", 10);
    std::ofstream(outbox / "state.json", std::ios::binary) << "{\"next_seq\": ";

    server->Start();
    Upstream(server->Port());
    DataManager::Instance();  // a new run starts sending what the last one left
    Play(31, 40);
    ExpectEveryRowStoredOnceInOrder("damaged outbox files");
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(outbox))
        setAside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(setAside, 2) << "the noise and the state file; the torn record is dropped";
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning, "dropped the unfinished last commit"), 1);
}

TEST_P(FaultInjectionTest, AFullOutboxRefusesNewRowsCountsThemAndSaysSoWithTheFirstUpload) {
    TrelisOutboxSender::options().limits = {20, 1u << 20};
    server->Stop();
    Play(1, 20);
    Action extra;
    extra.uid = 21;
    auto refused = DataManager::Save(extra);
    EXPECT_NE(FailureOf(refused).find("The research outbox is full"), std::string::npos);
    Restart(false);
    server->Start();
    Upstream(server->Port());
    DataManager::Instance();
    ExpectEveryRowStoredOnceInOrder("full outbox");
    EXPECT_TRUE(log.Contains("rows refused earlier because the outbox was full: 1"));
}

// ---- The disk, the key and the runs ---------------------------------------------------------

// The data folder with writes into the outbox refused, as a full disk or a read-only folder
// refuses them (root ignores file modes, so a test cannot count on chmod).
class RefusingDisk : public engine::FileSystemDataBackend {
public:
    using FileSystemDataBackend::FileSystemDataBackend;
    bool WriteText(const std::filesystem::path& relative, std::string_view text) override {
        if (refuse && relative.generic_string().find("/outbox/") != std::string::npos) {
            engine::AtomicFile::ReportFailure("Cannot write " + (Root() / relative).string() +
                                              ": No space left on device");
            return false;
        }
        return FileSystemDataBackend::WriteText(relative, text);
    }
    bool AppendText(const std::filesystem::path& relative, std::string_view text) override {
        if (refuse && relative.generic_string().find("/outbox/") != std::string::npos) {
            engine::AtomicFile::ReportFailure("Cannot append to " + (Root() / relative).string() +
                                              ": No space left on device");
            return false;
        }
        return FileSystemDataBackend::AppendText(relative, text);
    }
    // Read where the write runs: on the durable writer's thread.
    std::atomic<bool> refuse{false};
};

std::size_t RowsOnDisk(const std::filesystem::path& data) {
    std::size_t rows = 0;
    const auto outbox = data / "OrvLocalStorageForDataCollection" / "-1" / "outbox";
    if (!std::filesystem::exists(outbox)) return 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outbox)) {
        if (entry.path().extension() != ".rows") continue;
        std::ifstream in(entry.path());
        // Lines starting with '#' are a journal's header and commit lines.
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("#")) ++rows;
    }
    return rows;
}

TEST_P(FaultInjectionTest, RowsTheDiskRefusesAreCalledLostAtExitAndWrittenWhenItTakesThemAgain) {
    server->Stop();
    auto owned = std::make_unique<RefusingDisk>(DataFolder());
    RefusingDisk* disk = owned.get();
    engine::PersistentData::SetBackend(std::move(owned));
    disk->refuse = true;
    Play(1, 10);
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning, "exist only in memory and are lost if the game closes"),
              1)
        << "once when it begins, not once a frame";
    EXPECT_EQ(log.Count(engine::LogSeverity::Error, "No space left"), 0) << "the outbox says it, once";

    disk->refuse = false;  // space again: the rows go to disk without waiting for new ones
    // The game learns of the write a frame after the writer did it.
    EXPECT_TRUE(RunUntil([&] { return TrelisOutboxSender::Current()->MemoryOnlyRows() == 0; }, 5.0));
    EXPECT_EQ(RowsOnDisk(DataFolder()), 10u);
    EXPECT_EQ(log.Count("can be written again; 10 rows that were only in memory are stored"), 1);

    disk->refuse = true;
    Play(11, 13);
    NewWorld();  // the game closes
    EXPECT_EQ(RowsOnDisk(DataFolder()), 10u);
    EXPECT_EQ(log.Count(engine::LogSeverity::Information, "Research data: 10 rows not sent yet stay stored"),
              1);
    EXPECT_EQ(log.Count(engine::LogSeverity::Error, "3 rows were not sent and could not be written"), 1);
    std::cout << "[figures] disk refusing writes: 13 rows saved, " << RowsOnDisk(DataFolder())
              << " on disk at exit\n";
}

TEST_P(FaultInjectionTest, TwoGamesOnOneDataFolderKeepEveryRowEachInASessionOfItsOwn) {
    server->Stop();
    PointAt("http://127.0.0.1:1");
    constexpr int kRows = 180;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Play(1, kRows);
        NewWorld();  // closes the game: its rows stay stored
        ::_exit(0);
    }
    Play(1, kRows);
    NewWorld();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(RowsOnDisk(DataFolder()), 2u * kRows);

    server->Start();
    Upstream(server->Port());
    PointAt(proxy->BaseUrl());
    DataManager::Instance();
    const bool arrived = RunUntil([&] { return Stored().size() >= 2u * kRows; }, 60);
    RunFor(0.2);
    EXPECT_TRUE(arrived) << Stored().size() << " of " << 2 * kRows;
    std::map<std::string, std::vector<std::string>> bySession;
    for (const auto& row :
         ReadColumn(server->Store(), "SELECT session_id || ' ' || uid FROM user_action ORDER BY id"))
        bySession[row.substr(0, row.find(' '))].push_back(row.substr(row.find(' ') + 1));
    EXPECT_EQ(bySession.size(), 2u);
    for (const auto& [session, uids] : bySession)
        EXPECT_EQ(uids, Sequence(1, kRows)) << "session " << session;
    std::cout << "[figures] two games on one folder: " << 2 * kRows << " rows saved, " << Stored().size()
              << " stored\n";
}

TEST_P(FaultInjectionTest, RowsRefusedForTheKeyAreKeptAndSentOnceTheKeyIsRightAgain) {
    Play(1, 10);
    ASSERT_TRUE(RunUntil([&] { return Stored().size() == 10; }));
    server->Stop();
    test_support::PlatformServerFixture::Options otherKey;
    otherKey.apiKey = "OtherGeneralKey2";
    otherKey.database = server->DatabasePath();
    otherKey.sharedStore = server->StoreLocation();
    test_support::PlatformServerFixture misconfigured(otherKey);
    misconfigured.Start();
    Upstream(misconfigured.Port());
    Play(11, 30);
    RunFor(1.0);
    EXPECT_EQ(Stored().size(), 10u);
    misconfigured.Stop();
    server->Start();
    Upstream(server->Port());
    ExpectEveryRowStoredOnceInOrder("the server restarted with another key and back");
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning, "does not accept this game's key"), 1);
    EXPECT_EQ(log.Count("takes this game's key again"), 1);
    EXPECT_FALSE(log.Contains("OtherGeneralKey2"));
    EXPECT_FALSE(log.Contains(kApiKey));
    const auto dead = DataFolder() / "OrvLocalStorageForDataCollection" / "-1" / "outbox";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dead))
        EXPECT_NE(entry.path().parent_path().filename(), "dead") << entry.path();
}

TEST_P(FaultInjectionTest, EachRunsRowsAreStoredInAResearchSessionOfTheirOwn) {
    // Run 1 gets its session, then loses the server and is killed with rows waiting.
    Play(1, 5);
    ASSERT_TRUE(RunUntil([&] { return Stored().size() == 5; }));
    server->Stop();
    Play(6, 10);
    RunFor(0.3);
    Restart(true);
    // Run 2 never reaches the server and closes normally.
    DataManager::Instance();
    Play(1, 8);
    RunFor(0.3);
    NewWorld();
    // Run 3 is online.
    server->Start();
    Upstream(server->Port());
    const std::size_t asked = RequestsTo("/trelis/generateSession").size();
    DataManager::Instance();
    Play(1, 4);
    const bool arrived = RunUntil([&] { return Stored().size() >= 22; });
    RunFor(0.2);
    EXPECT_TRUE(arrived) << Stored().size() << " of 22";
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> bySession;
    for (const auto& row :
         ReadColumn(server->Store(), "SELECT session_id || ' ' || uid FROM user_action ORDER BY id")) {
        const std::string session = row.substr(0, row.find(' '));
        if (!bySession.count(session)) order.push_back(session);
        bySession[session].push_back(row.substr(row.find(' ') + 1));
    }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(bySession[order[0]], Sequence(1, 10));
    EXPECT_EQ(bySession[order[1]], Sequence(1, 8));
    EXPECT_EQ(bySession[order[2]], Sequence(1, 4));
    EXPECT_EQ(RequestsTo("/trelis/generateSession").size() - asked, 2u) << "run 1 keeps the session it had";
}

// The session request is the same with batches or without, and "no server" must really be no
// server (not a batch adapter answering for it): one-row only.
class SessionFaultTest : public FaultInjectionTest {
protected:
    bool Batched() const override { return false; }
};

TEST_F(SessionFaultTest, ASessionThatCannotBeHadSaysWhereAndWhyAndWaitsOnTheWallClock) {
    TrelisOutboxSender::options().backoff = {1.0, 1.0};
    test_support::PlatformServerFixture::Options otherKey;
    otherKey.apiKey = "OtherGeneralKey2";
    test_support::PlatformServerFixture misconfigured(otherKey);
    const std::string url = proxy->BaseUrl() + "/trelis/generateSession";
    for (const bool wrongKey : {false, true}) {
        server->Stop();
        if (wrongKey) {
            misconfigured.Start();
            Upstream(misconfigured.Port());
        }
        NewWorld();
        log.Clear();
        const std::size_t before = RequestsTo("/trelis/generateSession").size();
        Play(1, 1);
        RunFor(1.5);
        const std::size_t asked = RequestsTo("/trelis/generateSession").size() - before;
        EXPECT_GE(asked, 1u);
        EXPECT_LE(asked, 10u) << "waits of up to 1 s over 1.5 s of wall time";
        const std::string expected =
            wrongKey
                ? url + " answered HTTP 401 (missing or wrong api-key header): the service does not accept"
                : "no answer from " + url + " (";
        EXPECT_TRUE(log.Contains(expected)) << expected;
        EXPECT_FALSE(log.Contains(kApiKey));
        EXPECT_FALSE(log.Contains("OtherGeneralKey2"));
        std::cout << "[figures] " << (wrongKey ? "wrong key" : "no server") << ": " << asked
                  << " session requests in 1.5 s of wall time\n";
    }
}

// ---- The game killed with kill -9 in the middle of play ---------------------------------------

// Run by the test below as a separate process (no server of its own): plays until it is killed.
// It is registered only in that process (its environment names the data folder), so the test list
// holds no helper that a run would show as skipped.
class ChildGame : public ResearchClientTest {
public:
    void TestBody() override {
        engine::PersistentData::SetDataPath(std::getenv("VELMORA_RESEARCH_CHILD_DATA"));
        engine::KeyValueStore::SetDefaultBackend(nullptr);
        StoreSession("anon-token", "anon");
        PointAt(std::getenv("VELMORA_RESEARCH_CHILD_URL"));
        Action row;
        for (int uid = 1; uid < 1000000;) {
            for (int i = 0; i < 4; ++i, ++uid) {
                row.uid = uid;
                FaultInjectionTest::Forget(DataManager::Save(row));
            }
            world->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

[[maybe_unused]] const bool childGameRegistered =
    std::getenv("VELMORA_RESEARCH_CHILD_DATA") &&
    ::testing::RegisterTest("ChildGame", "PlaysUntilKilled", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ResearchClientTest* { return new ChildGame; });

TEST_P(FaultInjectionTest, GameKilledMidPlayAndStartedAgain) {
    std::mt19937 random(7);
    proxy->SetPolicy([random](std::size_t, const std::string& target) mutable {
        return IsSave(target) && random() % 100 < 40 ? Fault::ServiceUnavailable : Fault::Pass;
    });
    const std::string childData = (root / "child-data").string();
    std::filesystem::create_directories(childData);
    std::string filter = "--gtest_filter=ChildGame.PlaysUntilKilled";
    std::string exe = "/proc/self/exe";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    std::vector<std::string> environment;
    // Not the test shard of this run: the child runs its one test whatever shard this process is.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("GTEST_SHARD_", 0) != 0 &&
            std::string_view(*e).rfind("GTEST_TOTAL_SHARDS", 0) != 0)
            environment.emplace_back(*e);
    environment.push_back("VELMORA_RESEARCH_CHILD_DATA=" + childData);
    environment.push_back("VELMORA_RESEARCH_CHILD_URL=" + proxy->BaseUrl());
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    // Kill it once the server has some of its rows and others are still waiting.
    const bool playing = RunUntil([&] { return Stored().size() >= 40; }, 60);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(playing);
    ASSERT_TRUE(WIFSIGNALED(status));

    // What it had committed to its outbox is what it saved: its row files, and the complete rows
    // of a commit it was killed in after the temporary file was written but before the rename.
    // The rows of a frame whose commit had not begun had not reached the disk yet.
    int highest = 0;
    for (const auto& uid : Stored()) highest = std::max(highest, std::stoi(uid));
    const auto outbox =
        std::filesystem::path(childData) / "OrvLocalStorageForDataCollection" / "-1" / "outbox";
    std::size_t pending = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outbox)) {
        const std::string name = entry.path().filename().string();
        const bool temporary = name.find(".rows.") != std::string::npos && name.ends_with(".atomic-tmp");
        if (entry.path().extension() != ".rows" && !temporary) continue;
        const std::string text = (std::stringstream() << std::ifstream(entry.path()).rdbuf()).str();
        std::vector<int> uids;
        std::size_t start = 0;
        bool complete = true;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const auto row = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
            if (row.is_discarded())
                complete = false;
            else
                uids.push_back(row["data"]["uid"].get<int>());
        }
        complete = complete && start == text.size();
        if (temporary && !complete) continue;  // killed while writing it: never committed
        if (temporary)
            std::cout << "[figures] the killed game left a finished commit of " << uids.size() << " rows\n";
        for (int uid : uids) highest = std::max(highest, uid);
        pending += uids.size();
    }
    EXPECT_GT(pending, 0u) << "the child should have died with rows waiting";
    saved = highest;

    // The next start of the game on the same data folder.
    proxy->SetPolicy(nullptr);
    engine::PersistentData::SetDataPath(childData);
    engine::KeyValueStore::SetDefaultBackend(nullptr);
    StoreSession("anon-token", "anon");
    NewWorld();
    DataManager::Instance();
    ExpectEveryRowStoredOnceInOrder("game killed with kill -9 and started again");
    std::cout << "[figures] the killed game left " << pending << " rows in its outbox\n";
}

INSTANTIATE_TEST_SUITE_P(, FaultInjectionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Batched" : "OneRow");
                         });

}  // namespace
}  // namespace velmora_tests
