// Two server processes on one database, as behind a load balancer: what one stored or counted, the
// other sees. Runs on the SQLite file and, in the PostgreSQL run, on one PostgreSQL database.
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>
#include <vector>

using test_support::HttpTestClient;
using test_support::PlatformServerFixture;
using json = nlohmann::json;

namespace {

constexpr const char* kPassword = "Correct-Horse-7731";

struct TwoServers {
    PlatformServerFixture first;
    PlatformServerFixture second;

    TwoServers() : second(Shared(first)) {}

    static PlatformServerFixture::Options Shared(PlatformServerFixture& first) {
        first.Start();  // makes the schema before the second one opens the database
        PlatformServerFixture::Options options;
        options.sharedStore = first.StoreLocation();
        return options;
    }
    void Start() {
        first.Start();
        second.Start();
    }
    test_support::HttpFields Key() const { return {{"api-key", first.ApiKey()}}; }
};

}  // namespace

TEST(SharedDatabase, ASaveSentToBothServersWithOneKeyIsStoredOnce) {
    TwoServers s;
    s.Start();
    HttpTestClient a(s.first.BaseUrl());
    HttpTestClient b(s.second.BaseUrl());
    const std::string token =
        a.PostJson("/trelis/generateSession", {{"game_id", 42}}, s.Key()).Json().value("token", "");
    ASSERT_FALSE(token.empty());

    // Each save goes to both servers at the same moment, as a client retrying through a balancer.
    constexpr int kSaves = 12;
    for (int i = 0; i < kSaves; ++i) {
        const json envelope{
            {"table_name", "UserAction"},
            {"data", {{"uid", i}, {"event_id", "GAME_START"}, {"fridge_open", false}, {"pid", ""}}},
            {"client_time", 1700000000 + i},
            {"game_id", 42},
            {"install_id", "install-1"},
            {"session_token", token}};
        auto headers = s.Key();
        headers.emplace_back("Idempotency-Key", "shared-" + std::to_string(i));
        test_support::HttpReply fromA, fromB;
        std::thread viaB([&] { fromB = b.PostJson("/trelis/save", envelope, headers); });
        fromA = a.PostJson("/trelis/save", envelope, headers);
        viaB.join();
        ASSERT_EQ(fromA.status, 200) << fromA.body;
        ASSERT_EQ(fromB.status, 200) << fromB.body;
        EXPECT_EQ(fromA.Json()["data"]["insert_id"], fromB.Json()["data"]["insert_id"]) << "save " << i;
    }
    const auto count = [&](const std::string& table) {
        return s.first.Store().Query("SELECT count(*) FROM " + table).at(0).at(0).value_or("");
    };
    EXPECT_EQ(count("user_action"), std::to_string(kSaves));
    EXPECT_EQ(count("idempotency_keys"), std::to_string(kSaves));
}

TEST(SharedDatabase, LoginFailuresAreCountedAcrossBothServers) {
    TwoServers s;
    s.Start();
    const auto made = s.first.RunCommand(
        {"user", "add", "--db", s.first.StoreLocation(), "--email", "ann@example.org", "--password-stdin"},
        std::string(kPassword) + "\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    auto login = [&](PlatformServerFixture& server, const std::string& address, const std::string& password) {
        HttpTestClient client(server.ApiRoot());
        client.SetSourceAddress(address);
        return client.PostForm("/user/login", {{"email", "ann@example.org"}, {"password", password}},
                               s.Key());
    };
    // Four wrong guesses, alternating between the servers.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(login(i % 2 ? s.first : s.second, "127.0.3." + std::to_string(i), "guess").Json()["status"],
                  "wrong_password");
    // Then six at once, three to each server: room for one more, so exactly one is checked.
    std::vector<std::string> answers(6);
    std::vector<std::thread> burst;
    for (int i = 0; i < 6; ++i)
        burst.emplace_back([&, i] {
            answers[static_cast<std::size_t>(i)] =
                login(i % 2 ? s.first : s.second, "127.0.4." + std::to_string(i + 1), "guess")
                    .Json()
                    .value("status", "");
        });
    for (auto& thread : burst) thread.join();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "wrong_password"), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "too_many_attempts"), 5);
    // The sixth attempt is refused by either server, the right password too.
    for (auto* server : {&s.first, &s.second}) {
        const auto refused = login(*server, "127.0.3.6", kPassword);
        EXPECT_EQ(refused.status, 429) << refused.body;
        EXPECT_EQ(refused.Json()["status"], "too_many_attempts") << refused.body;
    }
}
