// Many mixed good and bad requests from several connections at once: every answer is JSON, every
// good row is stored once, and the server is still serving at the end. Run it under the sanitizer
// preset to catch leaks and memory faults as well.
#include "tests/platform_server/InProcessServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using platform_server_test::InProcessServer;
using json = nlohmann::json;

// Four client threads send one in-process server a fixed rotation of twelve request kinds, 4 x
// 2500 = 10000 in all, and the stored row counts are then compared with what was sent. The request
// bodies are built once beforehand and only read by the threads, while each thread owns its client
// and its random generator. The threads report through atomic counters, which are read after the
// joins. A last request checks that a session can still be opened.
TEST(ServerSoak, TenThousandMixedRequests) {
    // The cap is 16384 bytes and the oversized body below has 20480, so case 5 is sure to exceed
    // it. Keep the two in step when either changes.
    InProcessServer s([](platform_server::ServerConfig& config) { config.maxBodyBytes = 16 * 1024; });
    const std::string token = s.NewSessionToken();
    const std::string good =
        s.Envelope("UserAction", {{"uid", 1}, {"event_id", "GAME_START"}, {"pid", ""}}, token).dump();
    // Starting from the good envelope keeps everything else valid, so the text in place of a
    // number for uid is the one thing wrong with this row.
    json badRowJson = json::parse(good);
    badRowJson["data"]["uid"] = "one";
    const std::string badRow = badRowJson.dump();
    const std::string goodForm =
        test_support::HttpTestClient::FormEncode({{"table_name", "string"},
                                                  {"data", R"({"label":"soak","value":"v"})"},
                                                  {"client_time", "1"},
                                                  {"game_id", "42"},
                                                  {"session_token", token}});
    const std::string oversized = std::string(20 * 1024, 'x');

    constexpr int kThreads = 4;
    // 2500 is 208 full rounds of 12 plus 4, so in each thread cases 0 to 3 run 209 times and the
    // other cases 208 times.
    constexpr int kPerThread = 2500;
    std::atomic<int> goodJson{0}, goodForms{0}, duplicates{0}, notJson{0}, transportErrors{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied because the loop goes on changing it; everything else is
        // captured by reference and has to outlive the joins below.
        workers.emplace_back([&, t] {
            // A fixed seed per thread makes the cut lengths and noise repeatable from run to run,
            // and no generator is shared between threads.
            std::mt19937 random(static_cast<unsigned>(1234 + t));
            test_support::HttpTestClient client(s.Server().BaseUrl());
            const test_support::HttpFields key{{"api-key", InProcessServer::kApiKey}};
            for (int i = 0; i < kPerThread; ++i) {
                test_support::HttpReply reply;
                try {
                    switch (i % 12) {
                        case 0:
                            reply = client.Post("/trelis/save", good, "application/json", key);
                            // Counted after Post returns, so a request that throws is not part of
                            // the expected row count.
                            ++goodJson;
                            break;
                        case 1:
                            reply = client.Post("/trelis/save", goodForm, "application/x-www-form-urlencoded",
                                                key);
                            ++goodForms;
                            break;
                        case 2:
                            reply = client.Post("/trelis/save", badRow, "application/json", key);
                            break;
                        case 3:
                            reply =
                                client.Post("/trelis/save", good, "application/json", {{"api-key", "wrong"}});
                            break;
                        case 4:
                            // The cut length runs from 0 to size minus 1, so the closing brace is
                            // missing each time and the text is never complete JSON.
                            reply = client.Post("/trelis/save", good.substr(0, random() % good.size()),
                                                "application/json", key);
                            break;
                        case 5:
                            reply = client.Post("/trelis/save", oversized, "application/json", key);
                            break;
                        case 6:
                            reply = client.Get("/no/such/path?x=" + std::to_string(i), key);
                            break;
                        case 7: {
                            std::string noise(random() % 512, '\0');
                            for (auto& c : noise) c = static_cast<char>(random());
                            reply = client.Post(
                                "/trelis/save", noise,
                                i % 2 ? "application/json" : "application/x-www-form-urlencoded", key);
                            break;
                        }
                        case 8: {
                            // The same key from every thread: stored once in all.
                            auto headers = key;
                            // The round number picks the key: i = 8 gives soak-0, i = 596 gives
                            // soak-49 and i = 608 gives soak-0 again. With 208 rounds, each thread
                            // goes through all 50 keys at least four times.
                            headers.emplace_back("Idempotency-Key", "soak-" + std::to_string(i / 12 % 50));
                            reply = client.Post("/trelis/save", good, "application/json", headers);
                            ++duplicates;
                            break;
                        }
                        case 9:
                            reply = client.Post("/trelis/generateSession", "{\"game_id\":[]}",
                                                "application/json", key);
                            break;
                        case 10:
                            // 200 open brackets go far beyond the 64 levels that JsonText accepts.
                            reply =
                                client.Post("/trelis/save", std::string(200, '['), "application/json", key);
                            break;
                        default:
                            reply = client.Post("/gameVersion/sunset", "version=42",
                                                "application/x-www-form-urlencoded", key);
                            break;
                    }
                } catch (const std::exception&) {
                    ++transportErrors;
                    // There is no answer to look at after a transport error, so the JSON check is
                    // skipped and the failure is counted once.
                    continue;
                }
                if (!reply.Json().is_object()) ++notJson;
            }
        });
    }
    // The counters are final only when every worker has ended, and the workers still use the
    // server and the bodies until then.
    for (auto& worker : workers) worker.join();

    EXPECT_EQ(transportErrors.load(), 0);
    EXPECT_EQ(notJson.load(), 0);
    // Keyed saves count once per distinct key.
    EXPECT_EQ(s.Count("user_action"), goodJson.load() + 50);
    // Four threads with 209 form saves each make 836 rows if no request throws.
    EXPECT_EQ(s.Count("events"), goodForms.load());
    EXPECT_EQ(s.Count("idempotency_keys"), 50);
    EXPECT_EQ(s.PostJson("/trelis/generateSession", {{"game_id", "42"}}).Json()["status"], "success");
}
