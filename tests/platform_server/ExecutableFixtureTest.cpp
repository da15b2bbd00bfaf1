// The real executable, started as a child process by the shared fixture.
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gtest/gtest.h>

using test_support::HttpTestClient;
using test_support::PlatformServerFixture;
using json = nlohmann::json;

// One row is saved before the kill and one after the restart, so the insert id shows whether the
// database file carried over.
TEST(ExecutableFixture, ServesSurvivesAKillAndKeepsItsData) {
    PlatformServerFixture::Options options;
    options.apiRootPath = "/api";
    options.retiredVersions = {3};
    PlatformServerFixture server(options);
    server.Start();
    ASSERT_GT(server.Port(), 0);
    EXPECT_EQ(server.ResearchRoot(), server.BaseUrl() + "/api/trelis/");

    // The paths posted below start with "/trelis/", so the client sits on the API root; the
    // research root would repeat that segment.
    HttpTestClient client(server.ApiRoot());
    const test_support::HttpFields key{{"api-key", server.ApiKey()}};
    const auto session = client.PostJson("/trelis/generateSession", {{"game_id", "42"}}, key).Json();
    ASSERT_EQ(session["status"], "success") << server.Log();
    const std::string token = session["token"];
    const json envelope{{"table_name", "UserAction"},
                        {"data", {{"uid", 1}}},
                        {"client_time", 1},
                        {"game_id", "42"},
                        {"session_token", token}};
    EXPECT_EQ(client.PostJson("/trelis/save", envelope, key).Json()["success"], true);
    EXPECT_EQ(client.PostForm("/gameVersion/sunset", {{"version", "3"}}, key).Json()["retired"], true);

    server.Kill();
    EXPECT_FALSE(server.IsRunning());
    // A dead server gives the client no reply to return, so the call must throw instead of handing
    // back a status.
    EXPECT_THROW(client.PostJson("/trelis/save", envelope, key), std::runtime_error);

    server.Restart();
    // The client keeps the address it was given, so it takes the one the fixture reports after the
    // restart.
    client.SetBaseUrl(server.ApiRoot());
    // The session and its row outlived the crash: the old token is still known.
    const auto after = client.PostJson("/trelis/save", envelope, key).Json();
    EXPECT_EQ(after["success"], true) << server.Log();
    // A fresh file would number this row 1 again; 2 means the row saved before the kill is still
    // there.
    EXPECT_EQ(after["data"]["insert_id"], 2);

    server.Stop();
    EXPECT_FALSE(server.IsRunning());
    // Keys and tokens never reach the server's log.
    const std::string log = server.Log();
    // Read after Stop, so lines written during shutdown are searched too.
    EXPECT_EQ(log.find(server.ApiKey()), std::string::npos);
    EXPECT_EQ(log.find(token), std::string::npos);
}
