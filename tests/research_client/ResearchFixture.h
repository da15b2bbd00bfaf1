#pragma once
// Each research-client test gets its own resources (core and research settings it controls), its
// own data folder and settings store, a fresh engine world, the libcurl transport behind a
// recorder of every request, no sign-in module unless it registers the fake one, and a record of
// the log. Frames advance 1/60 s of engine time for about 1 ms of wall time, so the client's
// real-time waits (backoff, the 5 s resend loop) pass quickly while the network runs for real.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/TestStore.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Core.h"
#include "core/ModuleRegistry.h"
#include "core/ServiceConfiguration.h"
#include "core/SettingsLoader.h"
#include "engine/async/FrameLoop.h"
#include "engine/backends/curl/CurlHttpTransport.h"
#include "engine/net/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Resources.h"
#include "research_client/DataManager.h"
#include "research_client/TrelisOutboxSender.h"
#include "research_client/TrelisSettings.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/TestWorld.h"

namespace velmora_tests {

inline const std::string kApiKey = "TestGeneralKey01";

using test_support::RecordingTransport;

// The sign-in service's static operations, as the real one registers them by name.
struct FakeSignIn {
    int userId = -1;
    std::string sessionToken;
    std::string mturkToken;
    std::string anonToken;
    bool mturk = false;
    int validations = 0;
};

// Names are compared exactly, including case, and the first match wins. A missing header gives an
// empty string, just as a header with an empty value does.
inline std::string HeaderOf(const engine::HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers)
        if (key == name) return value;
    return {};
}

// Form fields of a recorded form request, decoded.
std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body);

class ResearchClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("velmora-research-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "resources" / "Orv");
        engine::Resources::SetRoot(root / "resources");
        // platformUrl is still empty here, so this call only writes the file and resets the
        // caches; PointAt below does the first configuration.
        WriteSettings({"anon"});
        WriteTrelisSettings(false);
        engine::PersistentData::SetDataPath(root / "data");
        engine::KeyValueStore::SetDefaultBackend(nullptr);
        Orv::ModuleRegistry::Clear();
        auto& options = Orv::DataCollection::TrelisOutboxSender::options();
        // The options outlive a single test, so they go back to their defaults first, and a value
        // changed by one test can't reach the next. The short backoff and timeout then keep
        // retries quick.
        options = {};
        options.backoff = {0.05, 1.0};
        options.requestTimeoutSeconds = 2.0;
        // Normally nothing listens on this port, so requests fail fast until a test points the
        // client at a running server.
        PointAt("http://127.0.0.1:1");
        transport = std::make_shared<RecordingTransport>();
        // The world comes last because NewWorld installs the transport, which must exist by then.
        NewWorld();
    }

    void TearDown() override {
        // The world goes first, while the transport, modules and settings it may still use are in
        // place. The global state is cleared after it, and the folder is removed last.
        world.reset();
        engine::Http::SetTransport(nullptr);
        Orv::ModuleRegistry::Clear();
        ResetCaches();
        engine::PersistentData::SetDataPath({});
        engine::KeyValueStore::SetDefaultBackend(nullptr);
        engine::Resources::SetRoot({});
        // The overload with an error code doesn't throw, so a file that can't be deleted doesn't
        // fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static void ResetCaches() {
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Reset();
        Orv::SettingsLoader<Orv::Trelis::TrelisSettings>::Reset();
        Orv::ServiceConfiguration::Reset();
    }

    void Put(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a loader reads it. The stream doesn't create folders: SetUp makes "Orv" beforehand.
        std::ofstream(root / "resources" / relative, std::ios::binary) << text;
    }

    void WriteSettings(const std::vector<std::string>& authTypes, const std::string& logLevel = "All",
                       int versionId = 42) {
        nlohmann::json settings = {
            {"productionSettings",
             {{"title", "Kitchen Test"}, {"versionId", versionId}, {"gameId", 7}, {"authTypes", authTypes}}},
            {"logLevel", logLevel}};
        Put("Orv/settings.json", settings.dump());
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Reset();
        Orv::ServiceConfiguration::Reset();
        // The reset above also covers the service configuration, so the current url is applied
        // again. A test can therefore rewrite its settings halfway without losing its server.
        if (!platformUrl.empty()) PointAt(platformUrl);
    }

    void WriteTrelisSettings(bool disabled) {
        Put("Orv/TrelisSettings.json",
            nlohmann::json{{"trelisVersion", "2.0"}, {"trelisDisabled", disabled}}.dump());
        Orv::SettingsLoader<Orv::Trelis::TrelisSettings>::Reset();
    }

    void PointAt(const std::string& url) {
        platformUrl = url;
        // The lookup function holds its own copy of the url, since it is called after this method
        // has returned. Names it doesn't know give nullopt.
        Orv::ServiceConfiguration::Configure({},
                                             [url](const std::string& name) -> std::optional<std::string> {
                                                 if (name == "VELMORA_PLATFORM_URL") return url;
                                                 if (name == "VELMORA_API_KEY") return kApiKey;
                                                 return std::nullopt;
                                             });
    }

    // The operations hold a reference to the fake, not a copy. A test can change the fields after
    // registering and the next call sees the new values, but the fake must live as long as the
    // operations may be called.
    void RegisterSignIn(FakeSignIn& fake) {
        Orv::ModuleRegistry::Register<FakeSignIn>("Orv.Authentication.Auth", "Authentication")
            .Operation("GetUserId", [&fake] { return fake.userId; })
            .Operation("GetSessionToken", [&fake] { return fake.sessionToken; })
            .Operation("GetMTurkToken", [&fake] { return fake.mturkToken; })
            .Operation("GetAnonToken", [&fake] { return fake.anonToken; })
            .Operation("IsMTurkLogin", [&fake] { return fake.mturk; })
            .Operation("SessionValidation", [&fake]() -> engine::Task<void> {
                ++fake.validations;
                return engine::CompletedTask();
            });
    }

    // The stored session the sign-in service would keep.
    static void StoreSession(const std::string& token, const std::string& authType, int userId = 5) {
        // The ordered JSON type keeps the keys in the order written here, where the plain one
        // would sort them.
        nlohmann::ordered_json session = {{"email", "player@example.test"},
                                          {"token", token},
                                          {"hasConsented", true},
                                          {"userId", userId},
                                          {"authType", authType}};
        engine::KeyValueStore::Default().SetString("Auth_Session", session.dump());
    }

    // The condition is tested before the deadline, so one that already holds returns true without
    // stepping a frame. At 1/60 s a frame, an engine wait of 5 s takes 300 frames, which is at
    // least 0.3 s of wall time because of the sleep. The sleep also gives real network traffic
    // time to arrive.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 30.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void RunFor(double wallSeconds) {
        // The condition never holds, so the loop runs until the deadline; the false result is
        // expected and dropped.
        RunUntil([] { return false; }, wallSeconds);
    }

    template <class T>
    T Finish(engine::Task<T>& task, double wallSeconds = 30.0) {
        // A timeout is recorded as a non-fatal failure and GetResult is called regardless. For a
        // faulted task the exception leaves through this method; use FailureOf where the fault is
        // what the test expects.
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, wallSeconds));
        return task.GetResult();
    }
    template <class T>
    std::string FailureOf(engine::Task<T>& task, double wallSeconds = 30.0) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, wallSeconds));
        // An empty result means that the task didn't fault. A fault gives the exception's message,
        // or "unknown" if GetResult returns without throwing.
        if (!task.IsFaulted()) return "";
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "unknown";
    }

    // A fresh process on the same data folder. `crash`: this frame's unsaved rows are lost.
    void Restart(bool crash) {
        // The process state is reset while the old world still exists. Without a crash this step
        // is left out and the old world is simply torn down.
        if (crash) Orv::DataCollection::DataManager::ResetProcessState(false);
        NewWorld();
    }

    // A fresh frame loop drops the transport's per-frame poll: install it again afterwards.
    void NewWorld() {
        // The old world must be gone before the new one is built. Assigning alone would construct
        // the new world first and then run the old one's destructor over it.
        world.reset();
        world = std::make_unique<test_support::TestWorld>();
        engine::Http::SetTransport(transport);
    }

    // Matches on the end of the url, so the server's base address doesn't matter. The length test
    // comes first because the subtraction would wrap around for a url shorter than pathEnd.
    // Results are copies in the order in which the requests were started.
    std::vector<engine::HttpRequest> RequestsTo(const std::string& pathEnd) const {
        std::vector<engine::HttpRequest> found;
        for (const auto& request : transport->requests)
            if (request.url.size() >= pathEnd.size() &&
                request.url.compare(request.url.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                found.push_back(request);
        return found;
    }

    std::filesystem::path DataFolder() const { return root / "data"; }

    std::filesystem::path root;
    std::string platformUrl;
    // Kept when NewWorld replaces the world, so requests from before a Restart stay in the record.
    std::shared_ptr<RecordingTransport> transport;
    std::unique_ptr<test_support::TestWorld> world;
    // VELMORA_TEST_ECHO=1 shows the log while a test runs.
    test_support::LogRecorder log{std::getenv("VELMORA_TEST_ECHO") != nullptr};
};

// Reads one column of a table of the platform server's database, in stored order.
std::vector<std::string> ReadColumn(const test_support::TestStore& store, const std::string& sql);

}  // namespace velmora_tests
