/*
 * Checks WebService::Post against a real HTTP server on loopback. A test scripts an answer for a
 * path, starts the call, and lets Finish run frames until the task ends. The assertions then look
 * at the task's result, at the request the server recorded, and at the log lines the base fixture
 * gathered. Post hands back a parsed answer without judging its success member, gives an empty
 * optional when no answer came, and fails with a nested cause when the answer cannot be read as
 * JSON.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ScriptedServer.h"
#include "WebServiceFixture.h"
#include "core/APIResponse.h"
#include "core/JsonMember.h"
#include "core/WebService.h"
#include "engine/json/JsonError.h"

using namespace Orv;
using engine::LogSeverity;
using Orv::testing::kGeneralKey;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct TokenAnswer : APIResponse {
    std::string token;
};
// The cast picks the overload for the base part. Passing r itself would choose this function again
// and recurse without end.
void from_json(const nlohmann::json& j, TokenAnswer& r) {
    from_json(j, static_cast<APIResponse&>(r));
    ReadJsonMember(j, "token", r.token);
}
void to_json(nlohmann::json& j, const TokenAnswer& r) {
    j = {{"status", r.status}, {"token", r.token}};
}

struct Envelope {
    std::string table_name;
    int game_id = 0;
};
// Written to either kind of document, so the client keeps the members in this order.
template <class BasicJson>
void to_json(BasicJson& j, const Envelope& e) {
    // A plain nlohmann::json sorts its members and would put game_id first. The ordered kind keeps
    // insertion order, which the exact body check in the first test relies on.
    j = BasicJson::object();
    j["table_name"] = e.table_name;
    j["game_id"] = e.game_id;
}

class WebServicePost : public Orv::testing::WebServiceTest {
protected:
    void SetUp() override {
        WebServiceTest::SetUp();
        // Must follow the base SetUp, which points the services at its own default address and
        // would undo this.
        PointAt(server.BaseUrl());
    }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    Orv::testing::ScriptedServer server;
};

}  // namespace

TEST_F(WebServicePost, SendsJsonWithTheGeneralKeyAndReadsWithoutJudging) {
    server.Script("/orv_points/save", R"({"success": false, "message": "retired", "data": ""})");
    auto task = WebService::Post<ServerResponse<>>(Url("/orv_points/save"), Envelope{"user_action", 7});
    Finish(task);
    ASSERT_FALSE(task.IsFaulted());
    auto answer = task.GetResult();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->success);
    EXPECT_EQ(answer->message, "retired");

    const auto received = server.Last();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, R"({"table_name":"user_action","game_id":7})");
    EXPECT_EQ(received.Header("Content-Type"), "application/json");
    EXPECT_EQ(received.Header("api-key"), kGeneralKey);  // the general key, even for "orv_points"
    // A single entry in the recorder also rules out a retry.
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].timeoutSeconds, 20.0);
    EXPECT_EQ(Count(LogSeverity::Information, "Post request to " + Url("/orv_points/save") + " succeded"), 1);
}

TEST_F(WebServicePost, LogsTheResultWithCredentialsMasked) {
    server.Script("/token", R"({"status": "success", "token": "SECRET-TOKEN"})");
    auto task = WebService::Post<TokenAnswer>(Url("/token"), nlohmann::json{{"auth_token", "SECRET-AUTH"}});
    Finish(task);
    auto answer = task.GetResult();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->token, "SECRET-TOKEN");
    EXPECT_EQ(Count(LogSeverity::Information, R"(Returns with: {"status":"success","token":"****"})"), 1);
    // The sent and the returned credential both start with SECRET, so one search covers them in
    // lines of any severity.
    for (const auto& line : lines) EXPECT_THAT(line.text, Not(HasSubstr("SECRET"))) << line.text;
}

TEST_F(WebServicePost, NoAnswerGivesNothing) {
    const std::string closed = ClosedUrl();
    auto task = WebService::Post<TokenAnswer>(closed + "/token", nlohmann::json::object());
    Finish(task);
    ASSERT_FALSE(task.IsFaulted());
    EXPECT_FALSE(task.GetResult().has_value());
    // Never reported as a success, even in the log.
    EXPECT_EQ(Count(LogSeverity::Information, "Post request to " + closed + "/token failed with response: "),
              1);
    EXPECT_EQ(Count(LogSeverity::Information, "succeded"), 0);

    // An answer that arrives with an empty body counts as no answer too.
    server.Script("/empty", "");
    auto empty = WebService::Post<TokenAnswer>(Url("/empty"), nlohmann::json::object());
    Finish(empty);
    EXPECT_FALSE(empty.GetResult().has_value());
}

TEST_F(WebServicePost, AnUnreadableAnswerFailsWithTheCauseInside) {
    server.Script("/page", R"(<html>oops "session_token": "SECRET-SESSION"</html>)", 500);
    auto task = WebService::Post<TokenAnswer>(Url("/page"), nlohmann::json::object());
    Finish(task);
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.GetResult();
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error while fetching data via POST");
        // rethrow_if_nested does nothing when no cause is attached, so this fails for a missing
        // cause as well as for one of another type.
        EXPECT_THROW(std::rethrow_if_nested(e), engine::JsonError);
    }
    EXPECT_EQ(Count(LogSeverity::Information,
                    R"(Post request to )" + Url("/page") +
                        R"( failed with response: <html>oops "session_token": "****"</html>)"),
              1);
}
