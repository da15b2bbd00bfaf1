// Where the browser build sends its requests and whether it asks its page's server for keys.
#include "app/WebPageConfiguration.h"
#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using velmora::WebPageConfiguration;

// Each row gives a page address, the base URL expected for it, whether that is the page's own
// origin and whether a warning is due. Together the rows fix the rule: another platform is
// accepted only from a page on a loopback name or address, and only as a bare origin.
TEST(WebPageConfiguration, ThePlatformIsThePageOriginUnlessADevelopmentPageNamesAnother) {
    struct Case {
        std::string page;
        // nullopt stands for a page without a web origin, which is a different result from an
        // empty string.
        std::optional<std::string> platform;
        bool sameOrigin;
        bool warned;
    };
    for (const auto& c : std::vector<Case>{
             {"http://127.0.0.1:8080/index.html?m=165&r=110&pid=abc", "http://127.0.0.1:8080", true, false},
             {"https://Study.Example.org/game/index.html#top", "https://study.example.org", true, false},
             {"http://localhost:8080/?platform=http://127.0.0.1:5000", "http://127.0.0.1:5000", false, false},
             {"http://127.0.0.1:8080/?platform=http%3A%2F%2Flocalhost%3A9000%2F&m=165",
              "http://localhost:9000", false, false},
             {"http://[::1]:8080/?platform=http://[::1]:8080", "http://[::1]:8080", true, false},
             // A link to a study page cannot send its rows elsewhere.
             {"https://study.example.org/?platform=https://elsewhere.example", "https://study.example.org",
              true, true},
             {"http://127.0.0.1.example.org/?platform=http://127.0.0.1:5000", "http://127.0.0.1.example.org",
              true, true},
             {"http://localhost.example.org/?platform=http://127.0.0.1:5000", "http://localhost.example.org",
              true, true},
             {"http://127.0.0.1:8080/?platform=javascript:alert(1)", "http://127.0.0.1:8080", true, true},
             {"http://127.0.0.1:8080/?platform=http://127.0.0.1:5000/trelis", "http://127.0.0.1:8080", true,
              true},
             // No origin to talk to: the settings' hosts, and no keys asked for.
             {"file:///tmp/web-root/index.html", std::nullopt, false, false},
             {"", std::nullopt, false, false},
         }) {
        auto p = WebPageConfiguration::ChoosePlatform(c.page);
        EXPECT_EQ(p.baseUrl, c.platform) << c.page;
        EXPECT_EQ(p.sameOrigin, c.sameOrigin) << c.page;
        // Only the presence of a warning is compared, so its wording may change without breaking
        // this test. The text is printed to help when a row fails.
        EXPECT_EQ(!p.warning.empty(), c.warned) << c.page << ": " << p.warning;
    }
}

// The value is matched without regard to case and handed back in lower case, so ANON gives anon. A
// parameter that is present but empty draws a warning, while an absent one is silent.
TEST(WebPageConfiguration, ASignInOfThePageAddressIsFollowedWhenItIsOneTheGameKnows) {
    struct Case {
        std::string page;
        std::optional<std::string> choice;
        std::string warning;
    };
    for (const auto& c : std::vector<Case>{
             {"http://127.0.0.1:8080/index.html?m=165&pid=abc", std::nullopt, ""},
             {"http://127.0.0.1:8080/index.html?signin=wp", "wp", ""},
             {"https://study.example.org/index.html?pid=abc&signin=ANON#top", "anon", ""},
             {"https://study.example.org/index.html?signin=none&scene=Gallery", "none", ""},
             {"https://study.example.org/index.html?signin=mturk_token", std::nullopt,
              "signin=mturk_token is not wp, anon, mturk or none; ignored"},
             {"https://study.example.org/index.html?signin=", std::nullopt,
              "signin= is not wp, anon, mturk or none; ignored"},
         }) {
        const auto signIn = WebPageConfiguration::ChooseSignIn(c.page);
        EXPECT_EQ(signIn.choice, c.choice) << c.page;
        // Here the exact text counts, including the rejected value as it stood in the address.
        EXPECT_EQ(signIn.warning, c.warning) << c.page;
    }
}

TEST(WebPageConfiguration, ReadsTheKeysOfTheConfigAnswer) {
    auto both = WebPageConfiguration::ParseKeys(R"({"api_key": "k1", "points_api_key": "k2"})");
    // ASSERT and not EXPECT: the lines below dereference the result, so the test has to stop here
    // if there is none.
    ASSERT_TRUE(both);
    EXPECT_EQ(both->apiKey, "k1");
    EXPECT_EQ(both->pointsApiKey, "k2");
    // A missing points key is no failure but an empty string, and an unknown member is ignored.
    auto one = WebPageConfiguration::ParseKeys(R"({"api_key": "k1", "other": 3})");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->pointsApiKey, "");
    // An answer that is not a JSON object is refused as a whole, and so is a key of the wrong
    // type: the number 5 is not turned into text.
    for (const char* bad : {"", "not json", "[]", R"({"api_key": 5})", R"("k1")"})
        EXPECT_FALSE(WebPageConfiguration::ParseKeys(bad)) << bad;
}

// The page's server gave no keys: the warning says where it asked and what came back, never an
// empty cause (and never the answer's text, which may hold a key).
TEST(WebPageConfiguration, TheWarningWithoutKeysSaysWhereAndWhy) {
    const std::string url = "http://127.0.0.1:5000/velmora-web-config";
    struct Case {
        engine::HttpResponse answer;
        std::string reason;
    };
    // Builds the answer of a request that got no HTTP response. The error text may be empty, and
    // the warning then has to name a cause of its own.
    auto refused = [](std::string error, bool timedOut = false) {
        engine::HttpResponse r;
        r.networkError = true;
        r.timedOut = timedOut;
        r.error = std::move(error);
        return r;
    };
    // Builds an answer that did arrive, with a status and perhaps a body.
    auto status = [](long code, std::string body = "") {
        engine::HttpResponse r;
        r.status = code;
        r.body = std::move(body);
        return r;
    };
    // The whole sentence is compared, so the last row also proves that nothing of the body gets
    // into the warning: a leaked DoNotShow would make the strings differ.
    for (const auto& c : std::vector<Case>{
             {refused(""), "no answer"},
             {refused("Connection refused"), "no answer: Connection refused"},
             {refused("", true), "no answer within the time-out"},
             {status(404), "HTTP 404"},
             {status(200, R"({"api_key": 5, "secret": "DoNotShow"})"), "HTTP 200 with no keys in the answer"},
         })
        EXPECT_EQ(WebPageConfiguration::NoKeysWarning(url, c.answer),
                  "The server of this page gave no access keys at " + url + " (" + c.reason +
                      "): the platform will refuse the game's requests")
            << c.reason;
}
