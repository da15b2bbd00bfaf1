/*
 * Checks WebService::Request from the package a caller fills in to the result, the failure and the
 * log lines that come out. The tests script a loopback server, start one or more requests and run
 * frames until the tasks end. An answer read as ServerResponse is judged, so a refusal becomes a
 * failure carrying the server's message, while other answer types are returned as they are. The
 * remaining tests cover the choice of HTTP method and API key, the fallback for data of the wrong
 * shape, the masking of credentials and the case of no answer at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedServer.h"
#include "WebServiceFixture.h"
#include "core/APIResponse.h"
#include "core/JsonMember.h"
#include "core/NetworkException.h"
#include "core/WebService.h"
#include "engine/json/JsonError.h"

using namespace Orv;
using engine::LogSeverity;
using Orv::testing::kGeneralKey;
using Orv::testing::kPointsKey;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct Profile {
    std::string name;
    std::vector<int> scores{1, 2};  // the constructor's list, which an answer replaces
};
void from_json(const nlohmann::json& j, Profile& p) {
    ReadJsonMember(j, "name", p.name);
    ReadJsonMember(j, "scores", p.scores);
}

// A status answer with one more member, as the sign-in endpoints answer.
struct TokenStatus : APIResponse {
    std::string sessionToken;
};
// Reads the base members through the cast first. Without it the call would resolve to this same
// overload and never return.
void from_json(const nlohmann::json& j, TokenStatus& r) {
    from_json(j, static_cast<APIResponse&>(r));
    ReadJsonMember(j, "sessionToken", r.sessionToken);
}

class WebServiceRequest : public Orv::testing::WebServiceTest {
protected:
    void SetUp() override {
        WebServiceTest::SetUp();
        // The base SetUp ends up pointing the services at its placeholder address, so the real one
        // has to be set after it. The server is already listening, because its constructor waits
        // for that.
        PointAt(server.BaseUrl());
    }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    Orv::testing::ScriptedServer server;
};

}  // namespace

TEST_F(WebServiceRequest, MethodFollowsTheBody) {
    struct Case {
        std::optional<TextDictionary> body;
        RequestType type;
        std::string method;
        std::string sentBody;
    };
    // The presence of a body decides, not its content: an empty dictionary with Auto still gives
    // POST, while no body gives GET. A filled body even turns a Get package into a POST. In the
    // encoded form the space becomes +, the & inside the value becomes %26, and b stays before a,
    // as the caller wrote them.
    for (const auto& c : std::vector<Case>{
             {std::nullopt, RequestType::Auto, "GET", ""},
             {std::nullopt, RequestType::Get, "GET", ""},
             {std::nullopt, RequestType::Post, "POST", ""},  // an empty form
             {TextDictionary{{"b", "2"}, {"a", "x y&z"}}, RequestType::Get, "POST", "b=2&a=x+y%26z"},
             {TextDictionary{}, RequestType::Auto, "POST", ""},
         }) {
        // Named rather than built inside the call, because the checks below read back what Request
        // wrote into it.
        RequestPackage package{Url("/method"), c.body, std::nullopt, c.type};
        auto task = WebService::Request<ServerResponse<>>(package);
        Finish(task);
        ASSERT_FALSE(task.IsFaulted()) << c.method << " " << c.sentBody;
        const auto received = server.Last();
        EXPECT_EQ(received.method, c.method) << c.sentBody;
        EXPECT_EQ(received.body, c.sentBody);
        // Header gives an empty string for a missing header, so the GET rows expect no
        // Content-Type at all.
        EXPECT_EQ(received.Header("Content-Type"),
                  c.method == "POST" ? "application/x-www-form-urlencoded" : "");
        // The client's changes stay on the package: the key, and a Post package's empty body.
        EXPECT_EQ(package.body.has_value(), c.body.has_value() || c.type == RequestType::Post);
        ASSERT_TRUE(package.headers);
        EXPECT_EQ(package.headers->at("api-key"), kGeneralKey);
    }
    // Request allows 30 seconds where Post allows 20.
    for (const auto& request : transport->requests) EXPECT_EQ(request.timeoutSeconds, 30.0);
}

TEST_F(WebServiceRequest, TheKeyFollowsTheUrl) {
    struct Case {
        std::string path;
        std::string key;
    };
    // The text "orv_points" selects the points key wherever it stands in the URL, in the path or
    // in the query. The spelling with a hyphen does not match. No path is scripted here, so the
    // server's default success answers each request.
    for (const auto& c : std::vector<Case>{{"/orv_points/add", kPointsKey},
                                           {"/x?service=orv_points", kPointsKey},
                                           {"/user/login", kGeneralKey},
                                           {"/orv-points", kGeneralKey}}) {
        // The caller's own value is replaced; its other headers go out as given.
        RequestPackage package{Url(c.path), std::nullopt,
                               TextDictionary{{"api-key", "mine"}, {"X-Extra", "1"}}};
        auto task = WebService::Request<ServerResponse<>>(package);
        Finish(task);
        const auto received = server.Last();
        EXPECT_EQ(received.Header("api-key"), c.key) << c.path;
        // Header returns the first match only, so a second api-key sent beside the caller's would
        // go unnoticed without this count.
        EXPECT_EQ(received.HeaderCount("api-key"), 1u);
        EXPECT_EQ(received.Header("X-Extra"), "1");
        EXPECT_EQ(WebService::UrlToApiKey(Url(c.path)), c.key);
    }
    // The keys themselves never reach the log.
    EXPECT_FALSE(AnyLineContains(kGeneralKey));
    EXPECT_FALSE(AnyLineContains(kPointsKey));
}

TEST_F(WebServiceRequest, ServerResponsesAreJudged) {
    struct Case {
        std::string answer;
        int status;
        std::string failure;  // "" = returned
    };
    // A missing message and a null one both become "Unexpected error". An empty body and a bare
    // null hold no envelope to judge, so they fail as undeserializable, with the raw answer at the
    // end of the text.
    for (const auto& c : std::vector<Case>{
             {R"({"success": true, "message": "fine"})", 200, ""},
             {R"({"success": false})", 200, "[Server error] Unexpected error"},
             {R"({"success": false, "message": null})", 200, "[Server error] Unexpected error"},
             {R"({"success": false, "message": "retired"})", 200, "[Server error] retired"},
             // An HTTP error status with a JSON envelope is judged like any answer.
             {R"({"success": false, "code": "not_found", "message": "unknown endpoint"})", 404,
              "[Server error] unknown endpoint"},
             // The strict reader fails on the object in a text member; the simple reader still
             // finds the refusal.
             {R"({"success": false, "message": "no", "data": {"x": 1}})", 200, "[Server error] no"},
             {"", 200, "Could not deserialize server response: "},
             {"null", 200, "Could not deserialize server response: null"},
         }) {
        // Count searches all lines gathered so far, and two rows expect the same failure text, so
        // lines of earlier rounds must not remain.
        lines.clear();
        server.Script("/judge", c.answer, c.status);
        auto task = WebService::Request<ServerResponse<>>(RequestPackage{Url("/judge")});
        EXPECT_EQ(FailureOf(task), c.failure) << c.answer;
        if (c.failure.empty()) {
            EXPECT_EQ(task.GetResult().message, "fine");
        } else {
            // Every failure is a Minimal warning first.
            EXPECT_EQ(Count(LogSeverity::Warning,
                            "Failed request to: " + Url("/judge") + " exception: " + c.failure),
                      1)
                << c.answer;
        }
        // The extra Information line belongs to answers that are not JSON. An empty answer or a
        // null must leave only the warning.
        EXPECT_EQ(Count(LogSeverity::Information, "Could not deserialize server response: "), 0) << c.answer;
    }
}

TEST_F(WebServiceRequest, TypedEnvelopesFallBackToTheSimpleReader) {
    // data of the wrong shape: a refusal must still read as a refusal.
    server.Script("/typed", R"({"success": false, "message": "denied", "data": ""})");
    // Here data is a string where Profile needs an object. If that mismatch decided the outcome,
    // the caller would see a parse failure and lose the message "denied".
    auto refused = WebService::Request<ServerResponse<Profile>>(RequestPackage{Url("/typed")});
    EXPECT_EQ(FailureOf(refused), "[Server error] denied");

    server.Script("/typed", R"({"success": true, "data": {"name": "Ada", "scores": [7]}})");
    auto read = WebService::Request<ServerResponse<Profile>>(RequestPackage{Url("/typed")});
    Finish(read);
    auto answer = read.GetResult();
    EXPECT_EQ(answer.data.name, "Ada");
    EXPECT_EQ(answer.data.scores, std::vector<int>{7});  // replaced, not merged into {1, 2, 7}

    // A success whose data the strict reader cannot take keeps what fits.
    server.Script("/typed", R"({"success": true, "data": {"name": "Bo", "scores": "none"}})");
    // The name fits and is taken. The text in scores does not fit a list of int, so the list keeps
    // its initial {1, 2}, and the call still succeeds.
    auto partial = WebService::Request<ServerResponse<Profile>>(RequestPackage{Url("/typed")});
    Finish(partial);
    auto kept = partial.GetResult();
    EXPECT_EQ(kept.data.name, "Bo");
    EXPECT_EQ(kept.data.scores, (std::vector<int>{1, 2}));
}

TEST_F(WebServiceRequest, AnUnreadableAnswerIsLoggedWhateverTheLevel) {
    SetLogLevel("None");
    PointAt(server.BaseUrl());
    // Drops what was logged so far, so that the size check at the end counts the lines of this
    // request alone.
    lines.clear();
    server.Script("/page", "<html>Bad gateway</html>", 502);
    auto task = WebService::Request<ServerResponse<>>(RequestPackage{Url("/page")});
    Finish(task);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), engine::JsonError);
    EXPECT_EQ(
        Count(LogSeverity::Information, "Could not deserialize server response: <html>Bad gateway</html>"),
        1);
    EXPECT_EQ(lines.size(), 1u);  // the level silences the rest
}

// All three signs of a refusal are present: success is false, status is "error" and the HTTP
// status is 401. TokenStatus is not a ServerResponse, so none of them makes the task fail, and the
// caller has to look at status itself.
TEST_F(WebServiceRequest, OtherTypesAreReturnedUnjudged) {
    server.Script("/status", R"({"success": false, "status": "error", "sessionToken": "t-1"})", 401);
    auto task = WebService::Request<TokenStatus>(RequestPackage{Url("/status")});
    Finish(task);
    ASSERT_FALSE(task.IsFaulted());
    auto answer = task.GetResult();
    EXPECT_EQ(answer.status, "error");
    EXPECT_EQ(answer.sessionToken, "t-1");

    // An empty answer is a failure for every type.
    server.Script("/status", "");
    auto empty = WebService::Request<APIResponse>(RequestPackage{Url("/status")});
    EXPECT_EQ(FailureOf(empty), "Could not deserialize server response: ");
}

TEST_F(WebServiceRequest, CredentialsAreMaskedInEveryLine) {
    server.Script("/login",
                  R"({"success": true, "data": "", "sessionToken": "SECRET-SESSION", "email": "a@b.c"})");
    // The email is the one field that must stay readable. The other four are credentials and have
    // to be masked both in the form body and in the JSON that comes back.
    RequestPackage package{Url("/login"), TextDictionary{{"email", "a@b.c"},
                                                         {"password", "SECRET-PASSWORD"},
                                                         {"sessionToken", "SECRET-SESSION"},
                                                         {"mturkToken", "SECRET-MTURK"},
                                                         {"auth_token", "SECRET-AUTH"}}};
    auto task = WebService::Request<ServerResponse<>>(package);
    Finish(task);
    ASSERT_FALSE(task.IsFaulted());
    EXPECT_EQ(
        Count(LogSeverity::Information,
              "POST request to " + Url("/login") +
                  " with body email=a@b.c; password=****; sessionToken=****; mturkToken=****; auth_token=****"
                  "\nreturned: {\"success\": true, \"data\": \"\", \"sessionToken\": \"****\", "
                  "\"email\": \"a@b.c\"}"),
        1);

    // The failure lines too: a refusal, and an answer nobody can read.
    server.Script("/login", R"({"success": false, "message": "bad", "auth_token": "SECRET-AUTH"})");
    // This task and the next are in flight together. They use different paths, so the order in
    // which the server gets to them does not matter.
    auto refused = WebService::Request<ServerResponse<>>(package);
    // The answer breaks off inside the credential, with no closing quote or brace. Masking must
    // therefore work on raw text that no JSON parser accepts, and the expected line shows the mask
    // with a closing quote added.
    server.Script("/cut", R"({"success": true, "mturkToken": "SECRET-MTURK)");
    // The server looks up its answers by the path without the query, so "/cut" still matches. The
    // token in the query must be masked in the warning while x=1 stays.
    auto cut = WebService::Request<ServerResponse<>>(RequestPackage{Url("/cut?token=SECRET-QUERY&x=1")});
    Finish(refused);
    Finish(cut);
    EXPECT_THROW(refused.GetResult(), std::runtime_error);
    EXPECT_THROW(cut.GetResult(), engine::JsonError);
    EXPECT_EQ(Count(LogSeverity::Information,
                    R"(Could not deserialize server response: {"success": true, "mturkToken": "****")"),
              1);
    EXPECT_EQ(Count(LogSeverity::Warning, "Failed request to: " + Url("/cut?token=****&x=1")), 1);

    // Makes sure the loop below has lines to look at, since it would pass on an empty log.
    EXPECT_GT(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_THAT(line.text, Not(HasSubstr("SECRET"))) << line.text;
}

TEST_F(WebServiceRequest, NoAnswerIsANetworkException) {
    const std::string closed = ClosedUrl();
    auto task = WebService::Request<ServerResponse<>>(RequestPackage{closed + "/user/login"});
    Finish(task);
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.GetResult();
        FAIL() << "no failure";
    } catch (const NetworkException& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    // The expected text stops after the exception's name because what follows comes from the
    // transport. Count searches for a part of a line, so the rest may be anything.
    EXPECT_EQ(Count(LogSeverity::Warning,
                    "Failed request to: " + closed + "/user/login exception: NetworkException: "),
              1);

    // Without a transport there is no answer either.
    engine::Http::SetTransport(nullptr);
    auto none = WebService::Request<ServerResponse<>>(RequestPackage{Url("/x")});
    Finish(none);
    EXPECT_THROW(none.GetResult(), NetworkException);
}

TEST_F(WebServiceRequest, ATemporaryPackageInsideTheAwaitIsSafe) {
    // A package built inside the co_await expression. (g++ 12 cannot compile a braced field list
    // there: build the dictionary before the co_await.)
    std::string message;
    // The coroutine reaches message and server through the lambda's captures, which live in the
    // lambda object and not in the coroutine frame. The lambda therefore needs a name and must
    // outlive the task.
    auto caller = [&]() -> engine::Task<void> {
        // 64 characters are too many for the small buffer inside a std::string, so the value lives
        // on the heap and a package used after its end is more likely to show.
        TextDictionary body{{"k", std::string(64, 'v')}};
        auto answer = co_await WebService::Request<ServerResponse<>>(RequestPackage{Url("/temp"), body});
        message = answer.message;
    };
    server.Script("/temp", R"({"success": true, "message": "done"})");
    auto task = caller();
    Finish(task);
    // Rethrows a failure from inside the coroutine, which would otherwise appear only as an empty
    // message.
    task.GetResult();
    EXPECT_EQ(message, "done");
    EXPECT_EQ(server.Last().body, "k=" + std::string(64, 'v'));
}
