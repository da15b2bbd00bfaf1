/*
 * Checks the way of launch parameters from a query string to the choices made from them. Plain
 * tests cover splitting a query, cutting it out of an address, and turning a value into a module
 * index and a reminder type. The fixture tests work on shared state: they set the configured
 * query, or the platform and page address, before anything reads it, because the holder takes its
 * parameters when it wakes. LevelTest resets that state around each test, so no query leaks into
 * the next.
 */
#include <map>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "kitchen/level/PageAddressReader.h"
#include "kitchen/level/PullUrlParameters.h"

namespace Game::Scripts::V2::testing {
namespace {

using Map = std::map<std::string, std::string>;

TEST(PageAddressReader, SplitsTheQueryIntoNamesAndValues) {
    struct Case {
        std::string query;
        Map expected;
    };
    // Whole maps are compared, so a surplus entry fails as well as a missing one. The leading
    // question mark is optional.
    for (const auto& c : std::vector<Case>{
             {"?pid=abc&r=110", {{"pid", "abc"}, {"r", "110"}}},
             {"?flag", {{"flag", ""}}},
             {"?=x", {{"=x", ""}}},       // "=" first: the whole part is a name
             {"?a=b=c", {{"a", "b=c"}}},  // split at the first "=" only
             {"?m=", {{"m", ""}}},
             {"?r=110&r=202", {{"r", "202"}}},        // a later duplicate wins
             {"?pid=a%20b+c", {{"pid", "a%20b+c"}}},  // not decoded
             {"pid=abc&m=165", {{"pid", "abc"}, {"m", "165"}}},
             {"?", {}},
             {"", {}},
             {"x", {}},  // one character
         })
        EXPECT_EQ(PageAddressReader::ReadQuery(c.query), c.expected) << c.query;
}

TEST(PageAddressReader, QueryOfAnAddressStopsAtTheFragment) {
    EXPECT_EQ(PageAddressReader::QueryOf("https://play.example/velmora/index.html?m=165&pid=abc#start"),
              "?m=165&pid=abc");
    // This question mark comes after the "#", so it belongs to the fragment and the address has no
    // query.
    EXPECT_EQ(PageAddressReader::QueryOf("https://play.example/velmora/#a?b"), "");
    EXPECT_EQ(PageAddressReader::QueryOf("https://play.example/velmora/"), "");
}

using LaunchParameters = LevelTest;

TEST_F(LaunchParameters, BrowserReadsTheHostingPageAddress) {
    // A decoy: on the web player the page address has to win, so "m" must not turn up in the
    // result.
    PageAddressReader::SetConfiguredQuery("m=165");
    engine::Application::SetPlatform(engine::Application::kWebPlayer);
    engine::Application::SetAbsoluteURL("https://play.example/velmora/?pid=OSTREL42&r=202");
    EXPECT_EQ(PageAddressReader::Read(), (Map{{"pid", "OSTREL42"}, {"r", "202"}}));
}

TEST_F(LaunchParameters, HolderReadsOnWakingAndLogsEachEntry) {
    PageAddressReader::SetConfiguredQuery("pid=abc&r=110");
    auto* holder = PullUrlParameters::Instance();
    EXPECT_EQ(holder->urlParameters, (Map{{"pid", "abc"}, {"r", "110"}}));
    EXPECT_EQ(infos,
              (std::vector<std::string>{"Launch parameter pid = \"abc\"", "Launch parameter r = \"110\""}));
    EXPECT_EQ(holder->GetReminderType(), ReminderType::Reminder);
    EXPECT_EQ(holder->Get("pid"), "abc");
    EXPECT_EQ(holder->Get("b3"), std::nullopt);

    // A second holder (a later scene) destroys itself and reads nothing.
    auto* second = engine::SceneObject::Create("Again")->AddComponent<PullUrlParameters>();
    EXPECT_TRUE(second->isDestroyed);
    EXPECT_TRUE(second->urlParameters.empty());
    EXPECT_EQ(PullUrlParameters::Instance(), holder);
}

TEST_F(LaunchParameters, AValueFromOutsideCannotForgeALogLine) {
    // With no "&" in it, all the text after the first "=" is the value of pid. The quotes and the
    // line break must come out escaped, which keeps the log at one entry.
    PageAddressReader::SetConfiguredQuery("pid=abc\"\nLaunch parameter m = \"165");
    PullUrlParameters::Instance();
    EXPECT_EQ(
        infos,
        (std::vector<std::string>{"Launch parameter pid = \"abc\\\"\\x0aLaunch parameter m = \\\"165\""}));
}

TEST(StudyArm, ParameterValuesChooseModuleAndReminders) {
    using P = PullUrlParameters;
    struct Case {
        std::optional<std::string> value;
        int module;
        ReminderType reminders;
    };
    // Every value goes to both functions, so a module value such as 165 must leave the reminders
    // at Control, and 110 must leave the module at 0. Matching is exact: a leading space is enough
    // to fall back.
    for (const auto& c : std::vector<Case>{
             {"165", 1, ReminderType::Control},
             {"291", 2, ReminderType::Control},
             {"303", 3, ReminderType::Control},
             {"412", 4, ReminderType::Control},
             {"110", 0, ReminderType::Reminder},
             {"202", 0, ReminderType::MultipleReminders},
             {"", 0, ReminderType::Control},
             {" 165", 0, ReminderType::Control},
             {std::nullopt, 0, ReminderType::Control},
         }) {
        EXPECT_EQ(P::ModuleIndexFor(c.value), c.module) << c.value.value_or("<missing>");
        EXPECT_EQ(P::ReminderTypeFor(c.value), c.reminders) << c.value.value_or("<missing>");
    }
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
