/*
 * Exercises the static functions of Core and the services behind them: platform mapping, levelled
 * logging, cached settings, service addresses, the module registry and the masking of credentials.
 * Apart from the two plain TEST cases, each test runs on the CoreTest fixture, which supplies a
 * resources folder with a settings file and collects log output in `lines`. Much of the state
 * under test is process-wide, so order matters: settings are read once and kept, and a rewritten
 * file shows up only after SettingsLoader::Reset. Service roots and keys likewise take effect
 * through ServiceConfiguration::Configure, which has to run before they are read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/CredentialMask.h"
#include "engine/json/JsonError.h"

using namespace Orv;
using engine::LogSeverity;
using Orv::testing::CoreTest;
using Level = Game::CoreSettings::LogLevel;

TEST(CorePlatform, MapsEveryEnginePlatformNumber) {
    using P = Core::Platform;
    // The position in this list is the engine's number: index 2 is win, 11 is android, 13 and 16
    // are both linux, and 17 is webgl. Inserting an entry shifts the meaning of all that follow
    // it.
    const std::vector<P> expected = {P::mac,   P::mac,   P::win,   P::other, P::other, P::other,
                                     P::other, P::win,   P::ios,   P::other, P::other, P::android,
                                     P::other, P::linux, P::other, P::other, P::linux, P::webgl};
    for (int n = 0; n < static_cast<int>(expected.size()); ++n)
        EXPECT_EQ(Core::PlatformFromEngineNumber(n), expected[static_cast<std::size_t>(n)]) << n;
    // 18 is the first number past the table. Unknown numbers, negative ones included, must give
    // `other` rather than index outside a table.
    for (int n : {18, 19, 1000, -1}) EXPECT_EQ(Core::PlatformFromEngineNumber(n), P::other) << n;
}

TEST_F(CoreTest, GetPlatformReadsTheEnginesPlatform) {
    EXPECT_EQ(Core::GetPlatform(), Core::Platform::linux);  // the desktop build's headless value
    // Switching after a first read shows that the answer is taken from the engine at the time of
    // the call and is not remembered.
    engine::Application::SetPlatform(engine::Application::kWebPlayer);
    EXPECT_EQ(Core::GetPlatform(), Core::Platform::webgl);
    EXPECT_FALSE(Core::IsRunningEditorCode());
}

TEST_F(CoreTest, LevelledLoggingFollowsTheLogLevel) {
    struct Case {
        Level level;
        bool minimal, debug, advanced;
    };
    // The levels are cumulative: each row switches on one more logger than the row before. At
    // Debug, for example, the minimal and debug lines are written and the advanced one is dropped.
    for (const auto& c : std::vector<Case>{{Level::None, false, false, false},
                                           {Level::Minimal, true, false, false},
                                           {Level::Debug, true, true, false},
                                           {Level::All, true, true, true}}) {
        // Without this, lines from the previous level would still be counted, and "always" would
        // be found twice in the second pass.
        lines.clear();
        // The level is read at every call: changing the loaded settings takes effect at once.
        Core::settings().logLevel = c.level;
        Core::Minimal::Log("minimal");
        Core::Debug::Log("debug");
        Core::Advanced::Log("advanced");
        Core::Always::Log("always");
        // The number is streamed into each expectation so that a failure tells which row of the
        // table it came from.
        const auto level = static_cast<int>(c.level);
        EXPECT_EQ(Count(LogSeverity::Information, "minimal"), c.minimal ? 1 : 0) << level;
        EXPECT_EQ(Count(LogSeverity::Information, "debug"), c.debug ? 1 : 0) << level;
        EXPECT_EQ(Count(LogSeverity::Information, "advanced"), c.advanced ? 1 : 0) << level;
        EXPECT_EQ(Count(LogSeverity::Information, "always"), 1) << level;
    }
}

// Relies on the fixture's settings file asking for level Debug.
TEST_F(CoreTest, LevelledLoggingWritesAnyValueAtItsSeverity) {
    Core::Debug::LogWarning(42);
    Core::Debug::LogError(std::runtime_error("went wrong"));
    Core::Minimal::Log(nlohmann::json{{"a", 1}});
    // An error is dropped as well when its logger is above the level: the logger class decides
    // whether a line is written, the severity only how it is marked.
    Core::Advanced::LogError("not at Debug");
    // Four calls leave three lines. This must be an ASSERT, since the checks below index `lines`
    // and would read past its end if one were absent.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].severity, LogSeverity::Warning);
    EXPECT_EQ(lines[0].text, "42");
    // An exception is written as its what() text, and a JSON value further down as its compact
    // dump.
    EXPECT_EQ(lines[1].severity, LogSeverity::Error);
    EXPECT_EQ(lines[1].text, "went wrong");
    EXPECT_EQ(lines[2].text, R"({"a":1})");
}

// The literals here mirror the settings file the fixture writes, so a change there has to be
// repeated in this test.
TEST_F(CoreTest, IdentityComesFromTheProductionSettings) {
    EXPECT_EQ(Core::GetGameName(), "Kitchen Test");
    EXPECT_EQ(Core::GetGameVersion(), "9.8.7");
    EXPECT_EQ(Core::GetGameSlug(), "kt");
    EXPECT_EQ(Core::GetGameVersionId(), 42);
    EXPECT_EQ(Core::GetGameSeriesId(), 7);
    EXPECT_THAT(Core::GetAuthTypes(), ::testing::ElementsAre("wp", "mturk_token"));
    EXPECT_EQ(Core::GetGameDebugInfo(), "Game: Kitchen Test\nVersion: 9.8.7\n");
    EXPECT_EQ(Core::userSettings.moduleName, "Core");
    // Nothing is stored under this name, so the caller's fallback of 5 comes back.
    EXPECT_EQ(Core::userSettings.Read<int>("anything", 5), 5);
}

TEST_F(CoreTest, SettingsAreOneCachedCopyThatNeverTouchesTheFile) {
    auto& first = SettingsLoader<Game::CoreSettings>::Get();
    EXPECT_EQ(&first, &SettingsLoader<Game::CoreSettings>::Get());
    EXPECT_EQ(&first, &Core::settings());

    WriteSettings("All");  // a changed file is not read again during the process
    EXPECT_EQ(Core::settings().logLevel, Level::Debug);

    // The edit goes through the reference, and GetGameName sees it because both use the same
    // cached object. The file on disk keeps its old title.
    first.productionSettings.title = "Changed at run time";
    EXPECT_EQ(Core::GetGameName(), "Changed at run time");
    // Dropping the cached copy makes the next access load the file again. The run-time title is
    // lost, and the level All written earlier in this test finally applies. `first` is not used
    // after this point.
    SettingsLoader<Game::CoreSettings>::Reset();
    EXPECT_EQ(Core::GetGameName(), "Kitchen Test");
    EXPECT_EQ(Core::settings().logLevel, Level::All);
}

TEST_F(CoreTest, MissingSettingsRaiseTheAssetsOwnMessage) {
    // Has to happen before anything loads the settings, because a cached copy would hide the
    // missing file.
    std::filesystem::remove(resources / "Orv/settings.json");
    const std::string expected = Game::CoreSettings().GetResourceLoadErrorMessage();
    // rfind with position 0 can match only at the very start, so this is a "begins with" check.
    EXPECT_EQ(expected.rfind("Failed to load Core settings asset file.", 0), 0u);
    // The second attempt shows that a failed load leaves nothing half-made in the cache: it raises
    // the same message instead of returning empty settings.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Core::Minimal::Log("needs the level");
            FAIL() << "expected the settings error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
    EXPECT_THROW(Core::GetGameVersionId(), std::runtime_error);
    EXPECT_FALSE(SettingsLoader<Game::CoreSettings>::IsLoaded());
    // Messages written whatever the level do not need the settings.
    Core::Always::LogError("still written");
    EXPECT_EQ(Count(LogSeverity::Error, "still written"), 1);
}

TEST_F(CoreTest, MalformedSettingsNameTheResourceAndTheField) {
    struct Case {
        std::string text, mentions;
    };
    // Three kinds of damage: a value of the wrong type, an unknown level name, and text that ends
    // too early. Each must be reported with words that help to find the spot.
    for (const auto& c : std::vector<Case>{
             {R"({"productionSettings": {"versionId": "forty-two"}})",
              "\"productionSettings\": \"versionId\""},
             {R"({"logLevel": "Loud"})", "Loud"},
             {R"({"logLevel": )", "line 1"},
         }) {
        Put("Orv/settings.json", c.text);
        // The cache must be emptied after each rewrite, or the settings loaded earlier would be
        // returned and no error raised.
        SettingsLoader<Game::CoreSettings>::Reset();
        try {
            Core::settings();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const engine::JsonError& e) {
            // The document is named by its resource path, without the ".json" of the file on disk.
            EXPECT_EQ(e.Document(), "Orv/settings") << e.what();
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.mentions));
        }
    }
}

TEST_F(CoreTest, TheShippedSettingsDescribeVelmora) {
    // Replaces the fixture's folder by the one in the source tree, and must come before the first
    // read of the settings.
    engine::Resources::SetRoot(std::filesystem::path(VELMORA_SOURCE_DIR) / "resources");
    EXPECT_EQ(Core::GetGameName(), "Velmora");
    EXPECT_EQ(Core::GetGameSlug(), "velmora");
    EXPECT_FALSE(Core::GetGameVersion().empty());
    EXPECT_GT(Core::GetGameVersionId(), 0);
    EXPECT_GT(Core::GetGameSeriesId(), 0);
    EXPECT_THAT(Core::GetAuthTypes(), ::testing::UnorderedElementsAre("wp", "anon", "mturk_token"));

    ServiceConfiguration::Configure({}, {});
    EXPECT_THAT(WebService::API_ROOT_URL_PRODUCTION(), ::testing::StartsWith("https://"));
    EXPECT_THAT(WebService::API_ROOT_URL_STAGING(), ::testing::StartsWith("https://"));
    // MatchesRegex must match the whole string, so this also demands that nothing, not even a
    // slash, follows the port.
    EXPECT_THAT(WebService::API_ROOT_URL_DEV(), ::testing::MatchesRegex("http://[^/]+:5000"));
    EXPECT_THAT(Core::GAMEDATA_API_ROOT_URL_DEV(), ::testing::MatchesRegex("http://[^/]+:54036/api/"));
    EXPECT_THAT(Core::GAMEDATA_API_ROOT_URL_PRODUCTION(), ::testing::MatchesRegex("https://[^/]+/api/"));
    EXPECT_THAT(Core::TRELIS_API_ROOT_URL_PRODUCTION(), ::testing::MatchesRegex("https://[^/]+/api/"));
    EXPECT_TRUE(ServiceConfiguration::ApiKey().empty()) << "no key is committed";
    EXPECT_TRUE(ServiceConfiguration::PointsApiKey().empty()) << "no key is committed";
}

TEST_F(CoreTest, ServiceRootsFollowTheHostsOfTheSettings) {
    ServiceConfiguration::Configure({}, {});
    EXPECT_EQ(WebService::API_ROOT_URL_PRODUCTION(), "https://api.prod.test");
    EXPECT_EQ(WebService::API_ROOT_URL_STAGING(), "https://api.stage.test");
    EXPECT_EQ(WebService::API_ROOT_URL_DEV(), "http://localhost:5000");
    EXPECT_EQ(WebService::WEBSITE_URL_PRODUCTION(), "https://prod.test");
    EXPECT_EQ(WebService::WEBSITE_URL_STAGING(), "https://stage.test");
    // Development shares the staging website, and the same holds for its TRELIS root below, while
    // its API and game data roots are on localhost.
    EXPECT_EQ(WebService::WEBSITE_URL_DEV(), "https://stage.test");
    EXPECT_EQ(Core::GAMEDATA_API_ROOT_URL_PRODUCTION(), "https://data.prod.test/api/");
    EXPECT_EQ(Core::GAMEDATA_API_ROOT_URL_STAGING(), "https://data.stage.test/api/");
    EXPECT_EQ(Core::GAMEDATA_API_ROOT_URL_DEV(), "http://localhost:54036/api/");
    EXPECT_EQ(Core::TRELIS_API_ROOT_URL_PRODUCTION(), "https://research.prod.test/api/");
    EXPECT_EQ(Core::TRELIS_API_ROOT_URL_STAGING(), "https://research.stage.test/api/");
    EXPECT_EQ(Core::TRELIS_API_ROOT_URL_DEV(), "https://research.stage.test/api/");
    // The _NEW roots are the web service's API root of the same environment with "/trelis/" added,
    // not a host of their own.
    EXPECT_EQ(Core::TRELIS_API_ROOT_URL_PRODUCTION_NEW(), "https://api.prod.test/trelis/");
    EXPECT_EQ(Core::TRELIS_API_ROOT_URL_STAGING_NEW(), "https://api.stage.test/trelis/");
    EXPECT_EQ(Core::TRELIS_API_ROOT_URL_DEV_NEW(), "http://localhost:5000/trelis/");

    // Production is in effect whatever the flag says.
    for (bool force : {false, true}) {
        Core::ForceEnvironmentToProduction(force);
        EXPECT_EQ(Core::isForcedProductionEnvironment, force);
        EXPECT_EQ(Core::GetEnvironment(), WebService::Environment::Production);
        EXPECT_EQ(Core::GetGameDataRootApiUrl(), "https://data.prod.test/api/");
        EXPECT_EQ(Core::GetTrelisRootApiUrl(), "https://research.prod.test/api/");
        EXPECT_EQ(Core::GetTrelisRootApiUrl_NEW(), "https://api.prod.test/trelis/");
    }
    // The loop ends with the flag at true, and the flag belongs to Core rather than to the
    // fixture, so it is put back by hand.
    Core::ForceEnvironmentToProduction(false);
}

TEST_F(CoreTest, PlatformAddressPointsEveryRootAtOneServer) {
    auto env = [](std::string url) {
        // `url` is captured by copy because the returned lookup outlives the parameter.
        return [url](const std::string& name) -> std::optional<std::string> {
            if (name == "VELMORA_PLATFORM_URL") return url;
            return std::nullopt;
        };
    };
    struct Case {
        std::optional<std::string> platform;
        ServiceConfiguration::EnvironmentLookup environment;
        std::string expected;
    };
    // In order: an address given directly, one whose trailing slash is dropped, one taken from the
    // environment because none was given, and a direct address that wins over the environment's.
    for (const auto& c : std::vector<Case>{
             {"http://127.0.0.1:8123", {}, "http://127.0.0.1:8123"},
             {"http://localhost:9000/", {}, "http://localhost:9000"},
             {std::nullopt, env("http://[::1]:7000"), "http://[::1]:7000"},
             {"http://127.0.0.1:1", env("http://127.0.0.1:2"), "http://127.0.0.1:1"},
         }) {
        ServiceConfiguration::Configure(c.platform, c.environment);
        for (auto e : {WebService::Environment::Production, WebService::Environment::Staging,
                       WebService::Environment::Development}) {
            const auto& r = ServiceConfiguration::RootsFor(e);
            EXPECT_EQ(r.apiRoot, c.expected);
            EXPECT_EQ(r.websiteRoot, c.expected);
            EXPECT_EQ(r.gameDataApiRoot, c.expected + "/api/");
            EXPECT_EQ(r.trelisApiRoot, c.expected + "/api/");
            EXPECT_EQ(r.trelisApiRootNew, c.expected + "/trelis/");
        }
    }
}

TEST_F(CoreTest, RejectsAPlatformAddressThatIsNotABaseUrl) {
    // (A --platform without a value is the command line's to refuse: LaunchOptions.)
    for (const std::string bad : {"", "ftp://host", "127.0.0.1:5000", "http://host/path", "http://host?x=1",
                                  "http://user@host", "http://", "http://a b"}) {
        EXPECT_THROW(ServiceConfiguration::Configure(bad, {}), std::invalid_argument) << bad;
    }
}

TEST_F(CoreTest, KeysComeFromTheEnvironmentAndNeverReachTheLog) {
    // With the highest level on, levelled lines are recorded too, so a key in one of them cannot
    // go unnoticed merely because it was filtered out.
    Core::settings().logLevel = Level::All;
    const std::string general = "Gk7Qm2Xv9Lp4Rt6Z";
    const std::string points = "Pq3Wn8Ek5Yb1Hc7Jd0S";
    ServiceConfiguration::Configure("http://127.0.0.1:5000", [&](const std::string& name) {
        // Each branch names the optional type in full, since a lambda without a declared return
        // type needs all its returns to agree.
        if (name == "VELMORA_API_KEY") return std::optional<std::string>(general);
        if (name == "VELMORA_POINTS_API_KEY") return std::optional<std::string>(points);
        return std::optional<std::string>();
    });
    EXPECT_EQ(ServiceConfiguration::ApiKey(), general);
    EXPECT_EQ(ServiceConfiguration::PointsApiKey(), points);
    EXPECT_EQ(Count(LogSeverity::Information, "general API key set, points API key set"), 1);
    for (const auto& line : lines) {
        EXPECT_EQ(line.text.find(general), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(points), std::string::npos) << line.text;
    }
}

TEST_F(CoreTest, GetModuleFindsRegisteredTypesByNameAndModule) {
    struct Auth {
        static std::string Token() { return "abc"; }
    };
    int logouts = 0;
    // Logout holds a reference to the local counter, so it must not be invoked after this test has
    // returned.
    ModuleRegistry::Register<Auth>("Orv.Authentication.Auth", "Authentication")
        .Operation("GetSessionToken", &Auth::Token)
        .Operation("Logout", [&logouts] { ++logouts; })
        .Operation("Add", [](int a, int b) { return a + b; });

    // `required` makes no difference when the module is found.
    for (bool required : {false, true}) {
        auto auth = Core::GetModule("Orv.Authentication.Auth", "Authentication", required);
        ASSERT_TRUE(auth);
        EXPECT_EQ(auth.Name(), "Orv.Authentication.Auth");
        EXPECT_EQ(auth.Invoke<std::string()>("GetSessionToken"), "abc");
        EXPECT_EQ(auth.Invoke<int(int, int)>("Add", 2, 3), 5);
        EXPECT_TRUE(auth.Invoke<void()>("Logout"));
        EXPECT_FALSE(auth.Invoke<std::string()>("NoSuchOperation").has_value());
    }
    // One Logout for each pass of the loop. The unknown operation asked for in both passes leaves
    // no log line either.
    EXPECT_EQ(logouts, 2);
    EXPECT_TRUE(lines.empty());

    // The same name in another module is another type.
    EXPECT_FALSE(Core::GetModule("Orv.Authentication.Auth", "DataCollection", false));
}

TEST_F(CoreTest, MissingModuleIsAnOrdinaryResult) {
    // Level All makes the empty log below meaningful: nothing was written, rather than written and
    // filtered.
    Core::settings().logLevel = Level::All;
    auto missing =
        Core::GetModule("Orv.GlobalParameterization.GlobalParameters", "GlobalParameterization", false);
    EXPECT_FALSE(missing);
    // A handle to a missing module can still be called. It answers with an empty result or false,
    // so callers need no check beforehand.
    EXPECT_FALSE(missing.Invoke<std::string()>("Get").has_value());
    EXPECT_FALSE(missing.Invoke<void(int)>("Set", 1));
    EXPECT_FALSE(missing.HasOperation("Get"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(CoreTest, MissingRequiredModuleIsAlwaysReported) {
    // Even with levelled logging off, the error must appear, so it cannot go through a logger that
    // follows the level.
    Core::settings().logLevel = Level::None;
    EXPECT_FALSE(Core::GetModule("Orv.DataCollection.DataManager", "DataCollection", true));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, LogSeverity::Error);
    EXPECT_EQ(lines[0].text,
              "Missing Orv module: Orv.DataCollection.DataManager in assembly DataCollection. Please import "
              "required module to the project by cloning it as a submodule.");
}

TEST_F(CoreTest, AskingForAnOperationWithAnotherSignatureIsMissingAndReported) {
    struct Auth {};
    ModuleRegistry::Register<Auth>("Orv.Authentication.Auth", "Authentication").Operation("GetUserId", [] {
        return 7;
    });
    Core::settings().logLevel = Level::None;
    auto auth = Core::GetModule("Orv.Authentication.Auth", "Authentication", false);
    // The operation is registered as returning int, so asking for a string gives no value and one
    // error instead of a conversion.
    EXPECT_FALSE(auth.Invoke<std::string()>("GetUserId").has_value());
    EXPECT_EQ(Count(LogSeverity::Error, "GetUserId"), 1);
    // The mismatch does no harm to the registration: the same handle still answers when asked with
    // the right signature.
    EXPECT_EQ(auth.Invoke<int()>("GetUserId"), 7);
}

TEST(CredentialMask, MasksSecretsByName) {
    // Letter case and the style of joining words do not matter: "session_token" and "sessionToken"
    // are both sensitive.
    for (const auto* name :
         {"password", "Password", "new_password", "sessionToken", "session_token", "mturkToken", "api-key",
          "API_KEY", "apiKey", "Authorization", "client_secret", "key", "first_name", "lastName", "postcode",
          "city", "birth_year", "gender", "education"})
        EXPECT_TRUE(CredentialMask::IsSensitiveName(name)) << name;
    // Containing a sensitive word is not enough: "monkey" and "keyboard" include "key", and
    // "city_hall" starts with "city", yet all three stay readable.
    for (const auto* name : {"email", "user_id", "table_name", "mturkWorkerId", "keyboard", "monkey", "pid",
                             "city_hall", "language"})
        EXPECT_FALSE(CredentialMask::IsSensitiveName(name)) << name;

    std::map<std::string, std::string> form{{"email", "a@b.c"}, {"password", "hunter2"}};
    EXPECT_EQ(CredentialMask::MaskFields(form),
              (std::map<std::string, std::string>{{"email", "a@b.c"}, {"password", "****"}}));

    // ordered_json keeps the members in their written order, which the comparison of the dumped
    // text needs. Masking reaches into arrays and nested objects, leaves `id` alone, and keeps a
    // null token as null.
    auto masked = CredentialMask::MaskJson(nlohmann::ordered_json::parse(
        R"({"table_name":"t","session_token":"s3cr3t","rows":[{"auth":{"token":"x","id":1}}],"sessionToken":null})"));
    EXPECT_EQ(
        masked.dump(),
        R"({"table_name":"t","session_token":"****","rows":[{"auth":{"token":"****","id":1}}],"sessionToken":null})");
    // The mask has a fixed width: seven characters here, six in "s3cr3t" and one in "x" all become
    // four stars, so the length is not revealed.
    EXPECT_EQ(CredentialMask::Mask("hunter2"), "****");
}
