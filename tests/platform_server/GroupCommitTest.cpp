// Concurrent saves share transactions (group commit): every row stored once, each answered only
// once its own transaction committed, and a save the database refuses takes down no other.
#include "platform_server/SaveCommitter.h"
#include "platform_server/SqlitePlatformStore.h"
#include "tests/platform_server/InProcessServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <set>
#include <thread>

using platform_server_test::InProcessServer;
using json = nlohmann::json;

namespace {

json Action(int uid) {
    return {{"uid", uid},
            {"recipe_id", 3},
            {"module_id", 1},
            {"event_id", "PICK_UP_OBJECT"},
            {"current_location_id", "FRIDGE"},
            {"reminder_on_screen", "NONE"},
            {"distraction_present", 0},
            {"soap_on_hand", false},
            {"object_in_hand", "MEAT_CHICKEN"},
            {"hands_contaminated", false},
            {"fridge_open", true},
            {"timer_time", 87},
            {"user_initiated_action_boolean", true},
            {"pid", ""}};
}

// Long enough that saves sent together surely meet in one group.
void WaitLong(platform_server::ServerConfig& config) {
    config.groupCommitWaitMicroseconds = 20000;
}

// Whether another connection sees the row: it is committed.
bool Committed(const std::filesystem::path& file, std::int64_t id) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM user_action WHERE id = ?", -1, &select, nullptr);
    sqlite3_bind_int64(select, 1, id);
    const bool found = sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int64(select, 0) == 1;
    sqlite3_finalize(select);
    sqlite3_close(db);
    return found;
}

}  // namespace

TEST(GroupCommit, ConcurrentSavesShareTransactionsAndAreAnsweredAfterTheirCommit) {
    InProcessServer s(WaitLong);
    const std::string token = s.NewSessionToken();
    constexpr int kSenders = 12;
    constexpr int kRounds = 15;
    std::barrier start(kSenders);
    std::atomic<int> uncommittedAnswers{0};
    std::vector<std::vector<std::int64_t>> ids(kSenders);
    std::vector<std::thread> senders;
    for (int sender = 0; sender < kSenders; ++sender) {
        senders.emplace_back([&, sender] {
            test_support::HttpTestClient client(s.Server().BaseUrl());
            for (int round = 0; round < kRounds; ++round) {
                const int uid = sender * 1000 + round;
                start.arrive_and_wait();
                const auto reply = client.Post(
                    "/trelis/save", s.Envelope("UserAction", Action(uid), token).dump(), "application/json",
                    {{"api-key", InProcessServer::kApiKey}, {"Idempotency-Key", "g-" + std::to_string(uid)}});
                const std::int64_t id = reply.Json()["data"].value("insert_id", std::int64_t{-1});
                ids[static_cast<std::size_t>(sender)].push_back(id);
                if (reply.status != 200 || !Committed(s.DatabasePath(), id)) ++uncommittedAnswers;
            }
        });
    }
    for (auto& sender : senders) sender.join();

    EXPECT_EQ(uncommittedAnswers, 0);
    std::set<std::int64_t> distinct;
    for (const auto& list : ids) distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), std::size_t{kSenders * kRounds});
    EXPECT_EQ(s.Count("user_action"), kSenders * kRounds);
    EXPECT_EQ(s.Query("SELECT count(DISTINCT uid), count(DISTINCT idempotency_key) FROM user_action"),
              (std::vector<platform_server_test::Row>{
                  {std::to_string(kSenders * kRounds), std::to_string(kSenders * kRounds)}}));
    const auto& committer = s.Server().Committer();
    EXPECT_EQ(committer.Saves(), std::size_t{kSenders * kRounds});
    EXPECT_LE(committer.Transactions(), committer.Saves());
}

TEST(GroupCommit, SavesReadTogetherShareOneTransactionAndALoneSaveWaitsForNothing) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-group-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path folder = pattern;
    auto schema = std::make_shared<platform_server::SchemaRegistry>();
    schema->Register({"Score", "score", {{"points", platform_server::ColumnType::Int32}}});
    {
        platform_server::SqlitePlatformStore store(folder / "store.db", schema);
        platform_server::NewSession session;
        session.tokenDigest = "digest";
        session.gameId = 42;
        session.installId = "install";
        const std::int64_t sessionId = store.OpenSession(session);
        const auto save = [&](int points) {
            platform_server::SaveRequest request;
            request.sessionId = sessionId;
            request.gameId = 42;
            request.receivedAt = "2027-01-01T00:00:00.000Z";
            platform_server::SaveItem item;
            item.row =
                platform_server::ResearchRow{&schema->Tables().front(), {std::int64_t{points}}, std::nullopt};
            request.items.push_back(std::move(item));
            return std::vector<platform_server::SaveRequest>{std::move(request)};
        };
        // A wait far longer than the test: only "nobody else is reading" ends it early.
        platform_server::SaveCommitter committer(store, std::chrono::seconds(5));

        const auto start = std::chrono::steady_clock::now();
        auto lone = committer.Arrive();
        EXPECT_EQ(committer.Commit(save(0), lone).size(), 1u);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(committer.Transactions(), 1u);

        // Eight saves being read at once: the first to finish waits for the others.
        constexpr int kSaves = 8;
        std::vector<platform_server::SaveCommitter::Arrival> arrivals;
        for (int i = 0; i < kSaves; ++i) arrivals.push_back(committer.Arrive());
        std::vector<std::int64_t> ids(kSaves, -1);
        std::vector<std::thread> savers;
        for (int i = 0; i < kSaves; ++i)
            savers.emplace_back([&, i] {
                ids[static_cast<std::size_t>(i)] =
                    committer.Commit(save(i + 1), arrivals[static_cast<std::size_t>(i)]).front().insertId;
            });
        for (auto& saver : savers) saver.join();
        EXPECT_EQ(committer.Transactions(), 2u);
        EXPECT_EQ(committer.Saves(), std::size_t{kSaves + 1});
        EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()).size(), std::size_t{kSaves});
        EXPECT_EQ(std::count(ids.begin(), ids.end(), -1), 0);
    }
    std::filesystem::remove_all(folder);
}

TEST(GroupCommit, ASaveTheDatabaseRefusesTakesDownNoOtherOfItsGroup) {
    InProcessServer s(WaitLong);
    const std::string token = s.NewSessionToken();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(s.DatabasePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse_666 BEFORE INSERT ON user_action WHEN NEW.uid = 666 "
                           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    constexpr int kSenders = 8;
    constexpr int kRounds = 5;
    std::barrier start(kSenders);
    std::vector<std::vector<long>> statuses(kSenders);
    std::vector<std::thread> senders;
    for (int sender = 0; sender < kSenders; ++sender) {
        senders.emplace_back([&, sender] {
            test_support::HttpTestClient client(s.Server().BaseUrl());
            for (int round = 0; round < kRounds; ++round) {
                // Sender 0 always sends the refused row; a batch and one-row saves share the groups.
                const int uid = sender == 0 ? 666 : sender * 1000 + round;
                const json envelope = s.Envelope("UserAction", Action(uid), token);
                start.arrive_and_wait();
                const auto reply =
                    sender == 1 ? client.Post("/trelis/saveBatch",
                                              json{{"rows",
                                                    {{{"idempotency_key", "b-" + std::to_string(uid)},
                                                      {"envelope", envelope}}}}}
                                                  .dump(),
                                              "application/json", {{"api-key", InProcessServer::kApiKey}})
                                : client.Post("/trelis/save", envelope.dump(), "application/json",
                                              {{"api-key", InProcessServer::kApiKey}});
                statuses[static_cast<std::size_t>(sender)].push_back(reply.status);
            }
        });
    }
    for (auto& sender : senders) sender.join();

    EXPECT_EQ(statuses[0], std::vector<long>(kRounds, 503));
    for (int sender = 1; sender < kSenders; ++sender)
        EXPECT_EQ(statuses[static_cast<std::size_t>(sender)], std::vector<long>(kRounds, 200)) << sender;
    EXPECT_EQ(s.Count("user_action"), (kSenders - 1) * kRounds);
    EXPECT_EQ(s.Query("SELECT count(*) FROM user_action WHERE uid = 666"),
              (std::vector<platform_server_test::Row>{{"0"}}));
}
