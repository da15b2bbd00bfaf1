// The envelopes, the endpoint table, the simple reader, the primitive converter and the log text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "WebServiceFixture.h"
#include "core/APIResponse.h"
#include "core/EndpointCollection.h"
#include "core/JsonMember.h"
#include "core/NetworkException.h"
#include "core/PrimitiveJsonConverter.h"
#include "core/SimpleJsonReader.h"
#include "core/WebService.h"
#include "core/WebServiceLogText.h"
#include "engine/json/JsonError.h"

using namespace Orv;

namespace {

struct Point {
    int x = 0;
    int y = 0;
};
void from_json(const nlohmann::json& j, Point& p) {
    ReadJsonMember(j, "x", p.x);
    ReadJsonMember(j, "y", p.y);
}
// The defaults are part of the tests: a name of none or an x of 0 in a result shows that the
// member was skipped.
struct Shape {
    std::string name = "none";
    Point at;
    std::vector<int> sides;
};
void from_json(const nlohmann::json& j, Shape& s) {
    ReadJsonMember(j, "name", s.name);
    ReadJsonMember(j, "at", s.at);
    ReadJsonMember(j, "sides", s.sides);
}

// Differs from LoginAnswer in its base: this one derives from the untyped envelope, the other from
// ServerResponse<Point>, and the compile-time checks below expect different answers for the two.
struct DirectEnvelope : ServerResponse<> {};
struct LoginAnswer : ServerResponse<Point> {};
struct StatusAnswer : APIResponse {};

}  // namespace

// Evaluated at compile time, so a change to how envelopes are recognised stops the build instead
// of failing a test run.
static_assert(WebService::IsServerResponse<ServerResponse<>>());
static_assert(WebService::IsServerResponse<ServerResponse<int>>());
static_assert(WebService::IsServerResponse<ServerResponse<Point>>());
static_assert(WebService::IsServerResponse<DirectEnvelope>());
static_assert(!WebService::IsServerResponse<LoginAnswer>());  // not derived from the envelope directly
static_assert(!WebService::IsServerResponse<APIResponse>());
static_assert(!WebService::IsServerResponse<StatusAnswer>());
static_assert(!WebService::IsServerResponse<int>());

TEST(WebServiceEnvelopes, SuccessAndReading) {
    EXPECT_TRUE(ServerResponse<>::Success().success);
    EXPECT_TRUE(ServerResponse<Point>::Success().success);
    EXPECT_EQ(ServerResponse<Point>::Success().message, "");
    EXPECT_EQ(APIResponse::getFakeSuccess().status, "success");

    // The message is null and y is absent, and neither may make the read fail.
    auto typed = nlohmann::json::parse(R"({"success": true, "code": "c", "message": null, "data": {"x": 3}})")
                     .get<ServerResponse<Point>>();
    EXPECT_TRUE(typed.success);
    EXPECT_EQ(typed.code, "c");
    EXPECT_EQ(typed.data.x, 3);
    // The typed envelope has its own data member, which hides the text one of its base. The cast
    // is needed to reach the hidden member.
    EXPECT_EQ(static_cast<ServerResponse<>&>(typed).data, "");  // the text data stays empty
    // A member of the wrong type is an error in this reading, whereas SimpleJsonReader below skips
    // it and keeps the default.
    EXPECT_THROW(nlohmann::json::parse(R"({"success": "yes"})").get<ServerResponse<>>(), engine::JsonError);
}

TEST(SimpleJsonReader, KeepsWhatFits) {
    struct Case {
        std::string text;
        std::string name;
        int x;
        std::vector<int> sides;
    };
    // In the second case the name 5 is not text, so none remains while x and the sides are still
    // read. In the third, a text x and text sides are both skipped, leaving 0 and an empty list.
    for (const auto& c : std::vector<Case>{
             {R"({"name": "sq", "at": {"x": 1, "y": 2}, "sides": [1, 1]})", "sq", 1, {1, 1}},
             {R"({"name": 5, "at": {"x": 4}, "sides": [2]})", "none", 4, {2}},
             {R"({"name": "tri", "at": {"x": "far", "y": 2}, "sides": "three"})", "tri", 0, {}},
             {R"({"name": "dot", "at": [], "unknown": {"deep": true}})", "dot", 0, {}},
         }) {
        auto shape = SimpleJsonReader::Read<Shape>(c.text);
        EXPECT_EQ(shape.name, c.name) << c.text;
        EXPECT_EQ(shape.at.x, c.x) << c.text;
        EXPECT_EQ(shape.sides, c.sides) << c.text;
    }
    auto kept = SimpleJsonReader::Read<Shape>(R"({"at": {"x": "far", "y": 2}})");
    EXPECT_EQ(kept.at.y, 2);  // inside a skipped object, what fits stays
    // The root must be a complete JSON object, so empty text, an array, a string and a cut-off
    // object all fail. The last one carries SECRET to prove that the error message does not quote
    // its input.
    for (std::string bad : {"", "[1, 2]", "\"text\"", R"({"password": "SECRET)"}) {
        try {
            SimpleJsonReader::Read<Shape>(bad);
            ADD_FAILURE() << bad;
        } catch (const engine::JsonError& e) {
            EXPECT_THAT(e.what(), ::testing::Not(::testing::HasSubstr("SECRET"))) << bad;
        }
    }
}

TEST(PrimitiveJsonConverter, TagsTheFiveKinds) {
    using C = PrimitiveJsonConverter;
    EXPECT_EQ(C::WriteJson(1.5f).dump(), R"({"type":"float","value":1.5})");
    EXPECT_EQ(C::WriteJson(std::int32_t{-3}).dump(), R"({"type":"int","value":-3})");
    // 4000000000 is above 2147483647, the largest 32-bit signed value, so passing it through a
    // signed int would change the number.
    EXPECT_EQ(C::WriteJson(std::uint32_t{4000000000u}).dump(),
              R"({"type":"unsigned int","value":4000000000})");
    EXPECT_EQ(C::WriteJson(std::string("a")).dump(), R"({"type":"string","value":"a"})");
    EXPECT_EQ(C::WriteJson("b").dump(), R"({"type":"string","value":"b"})");
    EXPECT_EQ(C::WriteJson(true).dump(), R"({"type":"boolean","value":true})");

    // CanConvert accepts more than WriteJson can tag: double and char pass this check but throw
    // when written below.
    static_assert(C::CanConvert<double>() && C::CanConvert<char>() && C::CanConvert<std::string>());
    static_assert(!C::CanConvert<std::vector<int>>() && !C::CanRead && C::CanWrite);
    EXPECT_THROW(C::WriteJson(2.0), std::runtime_error);
    EXPECT_THROW(C::WriteJson(std::int64_t{2}), std::runtime_error);
    EXPECT_THROW(C::WriteJson('c'), std::runtime_error);
    try {
        C::WriteJson(std::int16_t{1});
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported primitive type!");
    }
    // The converter only writes, as CanRead states, so reading is a logic_error even for valid
    // JSON.
    EXPECT_THROW(C::ReadJson<int>(nlohmann::json(1)), std::logic_error);
}

TEST(WebServiceLogText, MasksCredentialValuesOnly) {
    struct Case {
        std::string answer;
        std::string logged;
    };
    // Everything outside the masked values must stay as it was, including spacing, and text that
    // is not JSON is handled too. In the third case the value is an object with a brace inside a
    // string; the mask must replace the whole object and leave n in place. Credential words used
    // as values or array items are not masked, nor is null.
    for (const auto& c : std::vector<Case>{
             {R"({"email":"a@b","password":"p"})", R"({"email":"a@b","password":"****"})"},
             {R"({"user": {"sessionToken" : "t", "id": 3}})",
              R"({"user": {"sessionToken" : "****", "id": 3}})"},
             {R"({"auth_token": {"v": [1, "}"]}, "n": 1})", R"({"auth_token": "****", "n": 1})"},
             {R"({"token": 123, "mturkToken": null})", R"({"token": "****", "mturkToken": null})"},
             {R"({"message": "password reset sent"})", R"({"message": "password reset sent"})"},
             {R"(["token", "password"])", R"(["token", "password"])"},
             {R"(<p>"api_key": "k")", R"(<p>"api_key": "****")"},
             {R"({"esc\"aped": "x", "password": "a\"b"})", R"({"esc\"aped": "x", "password": "****"})"},
         })
        EXPECT_EQ(WebServiceLogText::Answer(c.answer), c.logged) << c.answer;

    // Masking a query value must stop at the next ampersand or at the fragment, so a=1 and #f
    // survive.
    EXPECT_EQ(WebServiceLogText::Url("https://h/p?a=1&auth_token=t&password=p#f"),
              "https://h/p?a=1&auth_token=****&password=****#f");
    EXPECT_EQ(WebServiceLogText::Url("https://h/p"), "https://h/p");
    EXPECT_EQ(WebServiceLogText::Body({{"email", "e"}, {"password", "p"}}), "email=e; password=****");

    // An exception_ptr keeps the nested exception alive after its handler ends, so the chain can
    // be formatted outside the catch blocks.
    std::exception_ptr chain;
    try {
        try {
            throw NetworkException("Couldn't connect");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("Error while fetching data via POST"));
        }
    } catch (...) {
        chain = std::current_exception();
    }
    // The outer runtime_error appears as its message alone, while the inner failure is preceded by
    // its type name.
    EXPECT_EQ(WebServiceLogText::Failure(chain),
              "Error while fetching data via POST ---> NetworkException: Couldn't connect");
}

class WebServiceEndpoints : public Orv::testing::WebServiceTest {};

TEST_F(WebServiceEndpoints, PathsFollowTheApiRoot) {
    PointAt("http://127.0.0.1:5999");
    EXPECT_EQ(EndpointCollection::RootUrl(), "http://127.0.0.1:5999");
    EXPECT_EQ(EndpointCollection::Get(EndpointType::Login), "http://127.0.0.1:5999/user/login");
    EXPECT_EQ(EndpointCollection::Get(EndpointType::PrefetchTrelisSession),
              "http://127.0.0.1:5999/trelis/generateSession");
    EXPECT_EQ(EndpointCollection::Get(EndpointType::SendResetPasswordEmail),
              "http://127.0.0.1:5999/user/password/sendResetEmail");
    // Collects the endpoint numbers whose path is empty. For these, Get must return the root
    // unchanged; the others must start with a slash, since root and path are joined with nothing
    // between them.
    std::vector<int> rootAlone;
    for (int value = 0; value < 30; ++value) {
        auto path = EndpointCollection::Path(static_cast<EndpointType>(value));
        if (path.empty())
            rootAlone.push_back(value);
        else
            EXPECT_EQ(path.front(), '/') << value;
        EXPECT_EQ(EndpointCollection::Get(static_cast<EndpointType>(value)),
                  "http://127.0.0.1:5999" + std::string(path));
    }
    EXPECT_EQ(rootAlone, (std::vector<int>{5, 6, 7, 8}));  // Consent, Default, Message, GetConsentData

    using E = WebService::Environment;
    // These expectations use the API roots, not the WEBSITE_URL values that GetWebsiteURL is
    // compared with further down.
    EXPECT_EQ(WebService::EnvironmentToWebsiteRootUrl(E::Production), WebService::API_ROOT_URL_PRODUCTION());
    EXPECT_EQ(WebService::EnvironmentToWebsiteRootUrl(E::Staging), WebService::API_ROOT_URL_STAGING());
    EXPECT_EQ(WebService::EnvironmentToWebsiteRootUrl(E::Development), WebService::API_ROOT_URL_DEV());
    // 9 is not one of the three environments used above, and such a value is treated as
    // Development.
    EXPECT_EQ(WebService::EnvironmentToWebsiteRootUrl(static_cast<E>(9)), WebService::API_ROOT_URL_DEV());
    EXPECT_EQ(WebService::EnvironmentToApiRootUrl(E::Production), "http://127.0.0.1:5999/wp-json/");
    EXPECT_EQ(WebService::GetWebsiteURL(E::Production), WebService::WEBSITE_URL_PRODUCTION());
    // Development has no website of its own here and shares the staging one.
    EXPECT_EQ(WebService::GetWebsiteURL(E::Development), WebService::WEBSITE_URL_STAGING());
}
