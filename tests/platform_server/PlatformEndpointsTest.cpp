// Session tokens, anonymous sign-in, unknown paths and the API root prefix.
#include "platform_server/SecureTokens.h"
#include "tests/platform_server/InProcessServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

using platform_server_test::InProcessServer;
using platform_server_test::Row;
using ::testing::HasSubstr;
using json = nlohmann::json;

// Compares the tokens handed out over HTTP with the rows in the database, then tries an empty
// install id and a missing game id.
TEST(PlatformEndpoints, SessionTokensAreFreshAndStoredOnlyAsDigests) {
    InProcessServer s;
    const std::string first = s.NewSessionToken();
    const std::string second = s.NewSessionToken();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{64}"))) << first;
    EXPECT_NE(first, second);

    const auto sessions =
        s.Query("SELECT session_token, game_id, install_id, gp_version_id, metric_id FROM sessions");
    ASSERT_EQ(sessions.size(), 2u);
    // The column must hold the digest of the token the client got; the next check rules out a
    // Digest that returns its input.
    EXPECT_EQ(sessions[0][0], platform_server::SecureTokens::Digest(first));
    EXPECT_NE(sessions[0][0], first);
    EXPECT_EQ(sessions[0][1], "42");
    EXPECT_EQ(sessions[0][2], "install-1");
    EXPECT_EQ(sessions[0][3], std::nullopt);  // "0" means no parameterization version
    // The session's metric_id leads to the row made from the "metric_data" text that
    // NewSessionToken sent. Values come back as text: false reads as "0" and 96.0 as "96.0".
    EXPECT_EQ(
        s.Query(
            "SELECT device_model, operating_system, touch_support, resolution_width, resolution_height, dpi "
            "FROM session_metric WHERE id = " +
            *sessions[0][4]),
        (std::vector<Row>{{"desk", "Linux", "0", "1280", "720", "96.0"}}));

    // An empty install id gets one of the server's making.
    s.PostJson("/trelis/generateSession", {{"game_id", "42"}, {"install_id", ""}});
    // The highest id is the session just made, the third in this store. Its install id must be 32
    // lowercase hex digits.
    const auto made = s.Query("SELECT install_id FROM sessions ORDER BY id DESC LIMIT 1");
    EXPECT_TRUE(std::regex_match(*made[0][0], std::regex("[0-9a-f]{32}")));

    const auto bad = s.PostJson("/trelis/generateSession", {{"install_id", "x"}});
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(bad.Json()["status"], "error");
    EXPECT_THAT(bad.Json()["message"].get<std::string>(), HasSubstr("\"game_id\" is missing"));
}

// Follows a sign-in token into a research session: the session must carry the id of the player who
// owns the token.
TEST(PlatformEndpoints, AnonymousLoginMakesAPlayerThatSessionsPointAt) {
    InProcessServer s;
    const auto first = s.PostForm("/user/anonLogin", {}).Json();
    const auto second = s.PostForm("/user/anonLogin", {}).Json();
    EXPECT_EQ(first["status"], "success");
    // The store is fresh, so the player ids start at 1 and the second sign-in gets 2.
    EXPECT_EQ(first["userId"], 1);
    EXPECT_EQ(second["userId"], 2);
    const std::string token = first["sessionToken"];
    EXPECT_NE(token, second["sessionToken"].get<std::string>());
    // The raw token must not stand in the digest column, yet the request below must still be
    // matched to its player.
    EXPECT_EQ(s.Query("SELECT count(*) FROM user_sessions WHERE token_digest = '" + token + "'"),
              (std::vector<Row>{{"0"}}));

    const auto session = s.PostJson("/trelis/generateSession", {{"game_id", "42"}, {"anon_token", token}});
    ASSERT_EQ(session.status, 200) << session.body;
    // Reads the whole table, so it also checks that just one session exists. User 1 is the first
    // player, whose token was sent, not the latest one.
    EXPECT_EQ(s.Query("SELECT user_id, auth_type FROM sessions"), (std::vector<Row>{{"1", "anon"}}));
}

TEST(PlatformEndpoints, UnknownPathsAndMethodsAnswerJson) {
    InProcessServer s;
    struct Case {
        std::string method;
        std::string path;
        int status;
        std::string message;
    };
    // A known path asked with GET gives 405, while PUT and DELETE on the same path give 404. The
    // messages are matched as substrings, so "unknown endpoint" also fits a longer text.
    for (const auto& c : std::vector<Case>{
             {"GET", "/", 404, "unknown endpoint: /"},
             {"GET", "/nope", 404, "unknown endpoint: /nope"},
             {"POST", "/user/profile/picture", 404, "unknown endpoint"},
             {"POST", "/trelis/saveX", 404, "unknown endpoint"},
             {"GET", "/trelis/save", 405, "GET is not served at /trelis/save"},
             {"PUT", "/trelis/save", 404, "unknown endpoint"},
             {"DELETE", "/trelis/save", 404, "unknown endpoint"},
         }) {
        test_support::HttpReply reply;
        if (c.method == "GET") {
            // Only the POST helpers add the key by themselves, so requests sent straight through
            // the client must bring it.
            reply = s.Client().Get(c.path, {{"api-key", InProcessServer::kApiKey}});
        } else if (c.method == "POST") {
            reply = s.PostJson(c.path, json::object());
        } else {
            // Other methods meet the library's own refusal, which must still be JSON.
            reply =
                s.Client().Send(c.method, c.path, "x", "text/plain", {{"api-key", InProcessServer::kApiKey}});
        }
        const json answer = reply.Json();
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path << " " << reply.body;
        // Stops here if the reply is not an object, because looking up a name in another kind of
        // JSON value would throw.
        ASSERT_TRUE(answer.is_object()) << reply.body;
        EXPECT_EQ(answer["success"], false);
        EXPECT_THAT(answer["message"].get<std::string>(), HasSubstr(c.message));
    }
}

TEST(PlatformEndpoints, RoutesFollowTheConfiguredApiRoot) {
    // The root is set in the callback, which runs before the server is built and started.
    InProcessServer s([](platform_server::ServerConfig& config) { config.apiRootPath = "/platform/"; });
    // The configured "/platform/" loses its trailing slash in the API root, while the research
    // root ends with one.
    EXPECT_EQ(s.Server().ApiRootUrl(), s.Server().BaseUrl() + "/platform");
    EXPECT_EQ(s.Server().ResearchRootUrl(), s.Server().BaseUrl() + "/platform/trelis/");

    // This is the whole reply, not the token itself; the envelopes below take its "token" field.
    const auto token = s.PostJson("/platform/trelis/generateSession", {{"game_id", "42"}}).Json();
    EXPECT_EQ(token["status"], "success");
    // A root given with a trailing slash makes "//" in front of each path; that is the same path.
    EXPECT_EQ(s.PostJson("/platform//trelis/generateSession", {{"game_id", "42"}}).status, 200);
    // The save goes through the prefixed path with a token issued under the same prefix.
    const auto save =
        s.PostJson("/platform/trelis/save", s.Envelope("UserAction", {{"uid", 1}}, token["token"]));
    EXPECT_EQ(save.status, 200) << save.body;
    // With a root configured, the path without it must not be served. The count of 1 below shows
    // that only the prefixed save stored a row.
    EXPECT_EQ(s.PostJson("/trelis/save", s.Envelope("UserAction", {{"uid", 1}}, token["token"])).status, 404);
    EXPECT_EQ(s.Count("user_action"), 1);
}
