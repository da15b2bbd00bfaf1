// The client against the real velmora-platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WebServiceFixture.h"
#include "core/APIResponse.h"
#include "core/EndpointCollection.h"
#include "core/JsonMember.h"
#include "core/WebService.h"
#include "tests/support/PlatformServerFixture.h"

using namespace Orv;
using engine::LogSeverity;

namespace {

struct AnonLoginAnswer : APIResponse {
    std::string sessionToken;
};
// The base part is read explicitly first. This overload replaces the one for APIResponse, so
// without that call status would keep its default.
void from_json(const nlohmann::json& j, AnonLoginAnswer& r) {
    from_json(j, static_cast<APIResponse&>(r));
    ReadJsonMember(j, "sessionToken", r.sessionToken);
}

struct SessionAnswer : APIResponse {
    std::string token;
};
void from_json(const nlohmann::json& j, SessionAnswer& r) {
    from_json(j, static_cast<APIResponse&>(r));
    ReadJsonMember(j, "token", r.token);
}

class WebServiceRealPlatform : public Orv::testing::WebServiceTest {
protected:
    // The order matters: the base fixture is prepared first, then the server is started, and only
    // then is the client pointed at the address it reports.
    void SetUp() override {
        WebServiceTest::SetUp();
        test_support::PlatformServerFixture::Options options;
        options.apiKey = Orv::testing::kGeneralKey;
        options.pointsApiKey = Orv::testing::kPointsKey;
        // The refusal test posts a save with game_id 99 and relies on this entry to be told that
        // the version is retired.
        options.retiredVersions = {99};
        platform = std::make_unique<test_support::PlatformServerFixture>(options);
        platform->Start();
        PointAt(platform->BaseUrl());
    }
    // The server is released before the base fixture is torn down, the reverse of SetUp.
    void TearDown() override {
        platform.reset();
        WebServiceTest::TearDown();
    }
    std::unique_ptr<test_support::PlatformServerFixture> platform;
};

}  // namespace

TEST_F(WebServiceRealPlatform, SignsInAndGetsAResearchSession) {
    RequestPackage login{EndpointCollection::Get(EndpointType::AnonLogin)};
    login.requestType = RequestType::Post;
    auto signIn = WebService::Request<AnonLoginAnswer>(login);
    // The request has to run to its end before GetResult is read on the next line.
    Finish(signIn);
    auto answer = signIn.GetResult();
    EXPECT_EQ(answer.status, "success");
    EXPECT_FALSE(answer.sessionToken.empty());
    // The token just received must not appear in any recorded line. The next check finds its
    // masked form once, which shows that the answer was logged rather than left out.
    EXPECT_FALSE(AnyLineContains(answer.sessionToken));
    EXPECT_EQ(Count(LogSeverity::Information, "\"sessionToken\":\"****\""), 1);

    // Uses the session token from the sign-in as anon_token, so this step depends on the first
    // request having succeeded.
    auto session =
        WebService::Post<SessionAnswer>(EndpointCollection::Get(EndpointType::PrefetchTrelisSession),
                                        nlohmann::ordered_json{{"game_id", "7"},
                                                               {"install_id", ""},
                                                               {"anon_token", answer.sessionToken},
                                                               {"gp_version_id", "0"},
                                                               {"trelis_version", "1"}});
    Finish(session);
    auto token = session.GetResult();
    // The result of Post can be empty and is checked before use, unlike the result of Request
    // above, which is used directly.
    ASSERT_TRUE(token);
    EXPECT_EQ(token->status, "success");
    EXPECT_FALSE(token->token.empty());
    EXPECT_FALSE(AnyLineContains(token->token));
}

TEST_F(WebServiceRealPlatform, RefusalsReachTheCaller) {
    // An endpoint the server does not know: a ServerResponse refusal with its message.
    auto unknown =
        WebService::Request<ServerResponse<>>(RequestPackage{EndpointCollection::RootUrl() + "/no/such"});
    // Through Request, a refusal in a ServerResponse envelope becomes a failure whose text carries
    // the server's message.
    EXPECT_EQ(FailureOf(unknown), "[Server error] unknown endpoint: /no/such");

    // A retired version's save, posted: returned as it came, for the caller to judge.
    auto retired = WebService::Post<ServerResponse<>>(Core::GetTrelisRootApiUrl_NEW() + "save",
                                                      nlohmann::json{{"game_id", 99}});
    Finish(retired);
    auto refusal = retired.GetResult();
    // Unlike the Request above, Post hands the refused envelope back as a normal result, so the
    // caller must look at success itself.
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->success);
    EXPECT_EQ(refusal->message, "retired");

    // A wrong key: the status answer comes back unjudged.
    PointAt(platform->BaseUrl(), "WrongGeneralKey1");
    auto wrongKey = WebService::Request<APIResponse>(
        RequestPackage{EndpointCollection::Get(EndpointType::AnonLogin), TextDictionary{}});
    Finish(wrongKey);
    // The refusal arrives as an ordinary value, so a caller using APIResponse has to check status;
    // no exception signals the wrong key.
    EXPECT_EQ(wrongKey.GetResult().status, "error");
}
