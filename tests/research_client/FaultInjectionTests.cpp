// Every row the game saves reaches the platform server's database exactly once and in order,
// whatever happens between them: the server down, 503 answers, dropped connections before and
// after the server stored a row, answers slower than the time-out, the server killed, damaged
// outbox files, and the game itself killed (kill -9) and started again.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>

#include "FaultProxy.h"
#include "ResearchFixture.h"
#include "TestRows.h"
#include "tests/support/PlatformServerFixture.h"

extern char** environ;

namespace velmora_tests {
namespace {

using Orv::DataCollection::DataManager;
using Orv::DataCollection::TrelisOutboxSender;
using Action = KitchenTestDatabase::UserAction;
using Fault = FaultProxy::Fault;

std::vector<std::string> Sequence(int first, int last) {
    std::vector<std::string> uids;
    for (int uid = first; uid <= last; ++uid) uids.push_back(std::to_string(uid));
    return uids;
}

bool IsSave(const std::string& target) {
    return target.find("/trelis/save") != std::string::npos;
}

class FaultInjectionTest : public ResearchClientTest {
protected:
    void SetUp() override {
        ResearchClientTest::SetUp();
        server = std::make_unique<test_support::PlatformServerFixture>();
        server->Start();
        proxy = std::make_unique<FaultProxy>(server->Port(), nullptr, 1.0);
        PointAt(proxy->BaseUrl());
        StoreSession("anon-token", "anon");
        started = std::chrono::steady_clock::now();
    }
    void TearDown() override {
        ResearchClientTest::TearDown();
        proxy.reset();
        server.reset();
    }

    // Saves rows `first`..`last`, `perFrame` of them in each frame, while frames run.
    void Play(int first, int last, int perFrame = 1) {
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
        saved = std::max(saved, last);
    }

public:
    static void Forget(engine::Task<DataManager::SaveAnswer> task) {
        // Failures here are "the outbox closed" at the end of a test, not lost rows.
        auto watcher = [](engine::Task<DataManager::SaveAnswer> t) -> engine::Task<void> {
            try {
                co_await t;
            } catch (...) {
            }
        };
        auto detached = watcher(std::move(task));
    }

protected:
    std::vector<std::string> Stored() {
        return ReadColumn(server->DatabasePath(), "SELECT uid FROM user_action ORDER BY id");
    }

    // Runs until every saved row is stored, then checks: each once, in order.
    void ExpectEveryRowStoredOnceInOrder(const std::string& scenario, double wallSeconds = 60.0) {
        const bool arrived =
            RunUntil([&] { return Stored().size() >= static_cast<std::size_t>(saved); }, wallSeconds);
        RunFor(0.2);  // anything still arriving would be a duplicate
        EXPECT_TRUE(arrived) << Stored().size() << " of " << saved;
        EXPECT_EQ(Stored(), Sequence(1, saved));
        EXPECT_EQ(TrelisOutboxSender::Runs()->PendingRows(), 0u);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const auto stats = TrelisOutboxSender::Current()->Stats();
        std::cout << "[figures] " << scenario << ": rows saved " << saved << ", stored " << Stored().size()
                  << ", requests through the proxy " << proxy->Requests()
                  << " (503: " << proxy->Count(Fault::ServiceUnavailable)
                  << ", dropped before: " << proxy->Count(Fault::DropBeforeForward)
                  << ", dropped after storing: " << proxy->Count(Fault::DropAfterForward)
                  << ", slow: " << proxy->Count(Fault::Slow) << "), "
                  << "idempotency keys stored "
                  << ReadColumn(server->DatabasePath(), "SELECT COUNT(*) FROM idempotency_keys").at(0)
                  << "; outbox commits " << stats.commits << " (mean "
                  << (stats.commits ? 1000.0 * stats.totalSeconds / static_cast<double>(stats.commits) : 0.0)
                  << " ms, max " << 1000.0 * stats.maxSeconds << " ms); " << seconds << " s\n";
    }

    std::unique_ptr<test_support::PlatformServerFixture> server;
    std::unique_ptr<FaultProxy> proxy;
    int saved = 0;
    std::chrono::steady_clock::time_point started;
};

TEST_F(FaultInjectionTest, ServerDownForAWhile) {
    server->Stop();
    Play(1, 40);
    RunFor(1.0);
    server->Start();
    proxy->SetUpstreamPort(server->Port());
    Play(41, 60);
    ExpectEveryRowStoredOnceInOrder("server down for a while");
}

TEST_F(FaultInjectionTest, ThirtyPercentAnswered503) {
    std::mt19937 random(20261223);
    proxy->SetPolicy([random](std::size_t, const std::string& target) mutable {
        return IsSave(target) && random() % 100 < 30 ? Fault::ServiceUnavailable : Fault::Pass;
    });
    Play(1, 150, 3);
    ExpectEveryRowStoredOnceInOrder("30 % answered 503");
    EXPECT_GT(proxy->Count(Fault::ServiceUnavailable), 20u);
}

TEST_F(FaultInjectionTest, ConnectionsDroppedBeforeAndAfterTheServerStoredTheRow) {
    proxy->SetPolicy([](std::size_t index, const std::string& target) {
        if (!IsSave(target)) return Fault::Pass;
        if (index % 5 == 1) return Fault::DropBeforeForward;
        if (index % 5 == 3) return Fault::DropAfterForward;
        return Fault::Pass;
    });
    Play(1, 80, 2);
    ExpectEveryRowStoredOnceInOrder("dropped connections");
    EXPECT_GT(proxy->Count(Fault::DropAfterForward), 10u);
}

TEST_F(FaultInjectionTest, AnswersSlowerThanTheTimeOut) {
    TrelisOutboxSender::options().requestTimeoutSeconds = 0.3;
    proxy->SetPolicy([](std::size_t index, const std::string& target) {
        return IsSave(target) && index % 4 == 2 ? Fault::Slow : Fault::Pass;
    });
    Play(1, 40);
    ExpectEveryRowStoredOnceInOrder("slow answers past the time-out");
    EXPECT_GT(proxy->Count(Fault::Slow), 5u);
}

TEST_F(FaultInjectionTest, ServerKilledAndStartedAgain) {
    Play(1, 30);
    ASSERT_TRUE(RunUntil([&] { return Stored().size() >= 10; }));
    server->Kill();
    Play(31, 60);
    server->Restart();
    proxy->SetUpstreamPort(server->Port());
    Play(61, 70);
    ExpectEveryRowStoredOnceInOrder("server killed");
}

TEST_F(FaultInjectionTest, DamagedOutboxFilesAtTheNextStart) {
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
    // A torn last line, a file of noise under a row-file name, and a broken state file.
    std::ofstream(segments[1], std::ios::app | std::ios::binary) << "{\"seq\": 999, \"key\": \"torn";
    std::ofstream(outbox / "00000000000000000013.rows", std::ios::binary)
        << std::string("\x00\xff\x10garbage", 10);
    std::ofstream(outbox / "state.json", std::ios::binary) << "{\"next_seq\": ";

    server->Start();
    proxy->SetUpstreamPort(server->Port());
    DataManager::Instance();  // a new run starts sending what the last one left
    Play(31, 40);
    ExpectEveryRowStoredOnceInOrder("damaged outbox files");
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(outbox))
        setAside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(setAside, 3);
}

TEST_F(FaultInjectionTest, AFullOutboxRefusesNewRowsCountsThemAndSaysSoWithTheFirstUpload) {
    TrelisOutboxSender::options().limits = {20, 1u << 20};
    server->Stop();
    Play(1, 20);
    Action extra;
    extra.uid = 21;
    auto refused = DataManager::Save(extra);
    EXPECT_NE(FailureOf(refused).find("The research outbox is full"), std::string::npos);
    Restart(false);
    server->Start();
    proxy->SetUpstreamPort(server->Port());
    DataManager::Instance();
    ExpectEveryRowStoredOnceInOrder("full outbox");
    EXPECT_TRUE(log.Contains("rows refused earlier because the outbox was full: 1"));
}

// ---- The game killed with kill -9 in the middle of play ---------------------------------------

// Run by the test below as a separate process (no server of its own): plays until it is killed.
class ChildGame : public ResearchClientTest {};

TEST_F(ChildGame, PlaysUntilKilled) {
    const char* data = std::getenv("VELMORA_RESEARCH_CHILD_DATA");
    if (!data) GTEST_SKIP() << "started by FaultInjectionTest.GameKilledMidPlayAndStartedAgain";
    engine::PersistentData::SetDataPath(data);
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

TEST_F(FaultInjectionTest, GameKilledMidPlayAndStartedAgain) {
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
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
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

    // What it had committed to its outbox is what it saved; the rows of the frame it died in had
    // not reached the disk yet.
    int highest = 0;
    for (const auto& uid : Stored()) highest = std::max(highest, std::stoi(uid));
    const auto outbox =
        std::filesystem::path(childData) / "OrvLocalStorageForDataCollection" / "-1" / "outbox";
    std::size_t pending = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outbox)) {
        if (entry.path().extension() != ".rows") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            highest = std::max(highest, nlohmann::json::parse(line)["data"]["uid"].get<int>());
            ++pending;
        }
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

}  // namespace
}  // namespace velmora_tests
