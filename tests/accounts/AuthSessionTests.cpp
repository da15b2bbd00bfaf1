/*
 * Exercises the static session operations of Auth: storing a session, hiding identity before
 * consent, signing in by worker id, validating against a server and calling by name. The fixture
 * sets up the process-wide state these operations rely on, from the settings file to the
 * transport, before each test and resets it afterwards. Validation requests travel through the
 * curl transport to a local HTTP server, whose answer and request count the tests control.
 * Asynchronous work advances only while a test steps frames.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "accounts/Auth.h"
#include "accounts/SessionValidationException.h"
#include "core/Core.h"
#include "core/ModuleRegistry.h"
#include "core/ServiceConfiguration.h"
#include "core/SettingsLoader.h"
#include "engine/backends/curl/CurlHttpTransport.h"
#include "engine/net/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Resources.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using Orv::Authentication::Auth;
using Orv::Authentication::Session;

// Answers "/user/loggedIn" with the status the test chose and counts the questions.
class ValidationServer {
public:
    // The handler runs on a server thread, so the counter is atomic. The status is a plain string
    // and must change only while no request is under way.
    ValidationServer() {
        server.Post("/user/loggedIn", [this](const httplib::Request&, httplib::Response& response) {
            ++questions;
            response.set_content(R"({"status": ")" + status + R"("})", "application/json");
        });
        // Binding comes before the thread starts, so the port is known at once. The constructor
        // then waits until the server runs, which gives stop() a running loop to end.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ValidationServer() {
        // listen_after_bind() blocks its thread until the server stops, so joining first would
        // wait forever.
        server.stop();
        thread.join();
    }
    std::string status = "logged_in";
    std::atomic<int> questions{0};
    int port = 0;

private:
    httplib::Server server;
    std::thread thread;
};

class AuthSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes that run side by side out of each other's files.
        root = std::filesystem::temp_directory_path() /
               ("velmora-accounts-" + std::to_string(std::random_device{}()));
        // An ofstream does not create missing directories, so this must precede WriteSettings.
        std::filesystem::create_directories(root / "resources" / "Orv");
        engine::Resources::SetRoot(root / "resources");
        WriteSettings({"wp", "anon"});
        engine::PersistentData::SetDataPath(root / "data");
        engine::KeyValueStore::SetDefaultBackend(nullptr);
        Orv::ModuleRegistry::Clear();
        world = std::make_unique<test_support::TestWorld>();
        engine::Http::SetTransport(std::make_shared<engine::CurlHttpTransport>());
        // The port differs between runs, so the platform URL is built from the one the server
        // bound when the fixture was constructed.
        Orv::ServiceConfiguration::Configure(
            {}, [this](const std::string& name) -> std::optional<std::string> {
                if (name == "VELMORA_PLATFORM_URL")
                    return "http://127.0.0.1:" + std::to_string(validation.port);
                if (name == "VELMORA_API_KEY") return std::string("TestGeneralKey01");
                return std::nullopt;
            });
        // These are static members that outlive a test; a flag or token left by an earlier one
        // would otherwise carry over.
        Auth::isValidatingSession = false;
        Auth::AnonToken.clear();
    }
    void TearDown() override {
        world.reset();
        engine::Http::SetTransport(nullptr);
        Orv::ModuleRegistry::Clear();
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Reset();
        Orv::ServiceConfiguration::Reset();
        engine::PersistentData::SetDataPath({});
        engine::KeyValueStore::SetDefaultBackend(nullptr);
        engine::Resources::SetRoot({});
        // The directory is removed last, after the paths that point into it have been cleared.
        std::filesystem::remove_all(root);
    }
    void WriteSettings(const std::vector<std::string>& types) {
        nlohmann::json settings = {{"productionSettings", {{"versionId", 42}, {"authTypes", types}}},
                                   {"logLevel", "All"}};
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the loader is reset. The reset lets a test change the types halfway through.
        std::ofstream(root / "resources" / "Orv" / "settings.json") << settings.dump();
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Reset();
    }
    // Steps one frame per millisecond or so until the task completes, for at most ten seconds. A
    // failed ASSERT leaves only this helper, and the calling test carries on.
    template <class T>
    void Finish(engine::Task<T>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            world->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsCompleted());
    }
    static Session Consented(std::string token, int userId) {
        Session s("player@example.test", std::move(token), true);
        s.userId = userId;
        s.authType = "wp";
        return s;
    }

    std::filesystem::path root;
    ValidationServer validation;
    std::unique_ptr<test_support::TestWorld> world;
    test_support::LogRecorder log;
};

TEST_F(AuthSessionTest, TheSessionIsStoredWithItsMembersInOrderAndNeverLogsTheToken) {
    Session partial("a@b.test", "secret-token", false);
    EXPECT_EQ(partial.userId, -1);
    EXPECT_EQ(partial.authType, "");
    Auth::session(Consented("secret-token", 9));
    // Comparing the whole string pins names and order: alphabetical keys would put authType first,
    // whereas email must lead.
    EXPECT_EQ(
        engine::KeyValueStore::Default().GetString("Auth_Session"),
        R"({"email":"player@example.test","token":"secret-token","hasConsented":true,"userId":9,"authType":"wp"})");
    const Session back = Auth::session();
    EXPECT_EQ(back.token, "secret-token");
    EXPECT_EQ(back.userId, 9);
    // Storing nullopt removes the key instead of writing an empty session, and reading afterwards
    // yields an empty token.
    Auth::session(std::nullopt);
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey("Auth_Session"));
    EXPECT_EQ(Auth::session().token, "");
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
}

TEST_F(AuthSessionTest, IdentityIsHiddenUntilConsentIsRecorded) {
    // Without consent, user 31 reads as -1 and the token as empty, yet IsLoggedIn is already true.
    // Storing the same session with consent reveals both.
    Session waiting = Consented("tok", 31);
    waiting.hasConsented = false;
    Auth::session(waiting);
    EXPECT_EQ(Auth::GetUserId(), -1);
    EXPECT_EQ(Auth::GetSessionToken(), "");
    EXPECT_TRUE(Auth::IsLoggedIn());
    Auth::session(Consented("tok", 31));
    EXPECT_EQ(Auth::GetUserId(), 31);
    EXPECT_EQ(Auth::GetSessionToken(), "tok");
}

TEST_F(AuthSessionTest, PanelWorkersAreSignedInByTheirWorkerIdAlone) {
    WriteSettings({"mturk_token"});
    EXPECT_TRUE(Auth::IsMTurkLogin());
    EXPECT_EQ(Auth::GetAuthType(), "mturk");
    // This session has a token, but with the worker type configured it does not count as a login,
    // and neither does a worker id made only of blanks.
    Auth::session(Consented("tok", 3));
    Auth::workerId("   ");
    EXPECT_FALSE(Auth::IsLoggedIn());
    Auth::workerId("A1WORKER");
    EXPECT_TRUE(Auth::IsLoggedIn());
    EXPECT_EQ(Auth::GetMTurkToken(), "A1WORKER");
    Auth::workerId(std::nullopt);
    EXPECT_EQ(Auth::workerId(), "");
}

TEST_F(AuthSessionTest, ValidationAsksOnlyWhenSomeoneIsSignedIn) {
    auto nobody = Auth::TestSession();
    EXPECT_TRUE(nobody.IsCompleted()) << "an empty token is answered without a request";
    EXPECT_EQ(nobody.GetResult().status, "logged_in");
    auto quiet = Auth::SessionValidation();
    Finish(quiet);
    EXPECT_FALSE(quiet.IsFaulted());
    EXPECT_EQ(validation.questions, 0);

    Auth::session(Consented("tok", 3));
    // The second call starts before any frame is stepped, so the first is still running. Two calls
    // therefore add one question, taking the counter from 0 to 1.
    auto valid = Auth::SessionValidation();
    auto overlapping = Auth::SessionValidation();
    EXPECT_TRUE(overlapping.IsCompleted()) << "a second validation while one runs completes at once";
    Finish(valid);
    EXPECT_FALSE(valid.IsFaulted());
    EXPECT_EQ(validation.questions, 1);

    // The HTTP request itself succeeds here; the status in its body is what makes GetResult throw.
    // The running flag must be cleared on this path too.
    validation.status = "logged_out";
    auto rejected = Auth::SessionValidation();
    Finish(rejected);
    EXPECT_THROW(rejected.GetResult(), Orv::Authentication::SessionValidationException);
    EXPECT_FALSE(Auth::isValidatingSession);
}

TEST_F(AuthSessionTest, OtherModulesReachTheStaticOperationsByName) {
    // Passing false makes a lookup before registration return an empty handle, which the test can
    // check.
    auto missing = Orv::Core::GetModule("Orv.Authentication.Auth", "Authentication", false);
    EXPECT_FALSE(missing);
    Auth::RegisterModule();
    Auth::session(Consented("tok", 77));
    Auth::AnonToken = "anon-1";
    const auto auth = Orv::Core::GetModule("Orv.Authentication.Auth", "Authentication", false);
    EXPECT_EQ(auth.Invoke<int()>("GetUserId"), std::optional<int>(77));
    EXPECT_EQ(auth.Invoke<std::string()>("GetSessionToken"), std::optional<std::string>("tok"));
    EXPECT_EQ(auth.Invoke<std::string()>("GetAnonToken"), std::optional<std::string>("anon-1"));
    // No worker id is set, so the call succeeds with an empty string, which differs from an empty
    // optional.
    EXPECT_EQ(auth.Invoke<std::string()>("GetMTurkToken"), std::optional<std::string>(""));
    EXPECT_EQ(auth.Invoke<bool()>("IsMTurkLogin"), std::optional<bool>(false));
    // These operations are only looked up, not invoked.
    for (const char* task : {"ShowLogin", "WaitUntilClosed", "Login", "ShowProfile"})
        EXPECT_TRUE(auth.HasOperation(task)) << task;
    // This local hides the fixture's server of the same name. The server still answers logged_in,
    // so the task ends without a fault.
    auto validation = auth.Invoke<engine::Task<void>()>("SessionValidation");
    ASSERT_TRUE(validation);
    Finish(*validation);
    EXPECT_FALSE(validation->IsFaulted());
}

}  // namespace
