#pragma once
// Each test gets a core settings asset of its own (log level All unless it asks), every service
// pointed at a loopback server with two known keys, the libcurl transport behind a recorder of
// what the client asked the transport for, and a record of every log line.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Core.h"
#include "core/ServiceConfiguration.h"
#include "core/SettingsLoader.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/backends/curl/CurlHttpTransport.h"
#include "engine/net/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "tests/support/RecordingTransport.h"

namespace Orv::testing {

inline const std::string kGeneralKey = "GeneralKey16abcd";
inline const std::string kPointsKey = "PointsKey19abcdefgh";

using test_support::RecordingTransport;

struct LogLine {
    engine::LogSeverity severity;
    std::string text;
};

class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources = std::filesystem::temp_directory_path() /
                    ("velmora-webservice-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(resources / "Orv");
        engine::Resources::SetRoot(resources);
        engine::Log::SetEchoToStderr(false);
        hook = engine::Log::AddHook([this](engine::LogSeverity s, const std::string& t) {
            lines.push_back({s, t});
        });
        SetLogLevel("All");
        engine::FrameLoop::Reset();
        transport = std::make_shared<RecordingTransport>();
        engine::Http::SetTransport(transport);
    }

    void TearDown() override {
        engine::Log::RemoveHook(hook);
        engine::Log::SetEchoToStderr(true);
        // Closes the kept-alive connections before the test's server stops.
        engine::Http::SetTransport(nullptr);
        transport.reset();
        engine::FrameLoop::Reset();
        SettingsLoader<Game::CoreSettings>::Reset();
        ServiceConfiguration::Reset();
        engine::Resources::SetRoot({});
        std::filesystem::remove_all(resources);
    }

    void SetLogLevel(const std::string& level) {
        std::ofstream(resources / "Orv" / "settings.json", std::ios::binary)
            << R"({"productionSettings": {"title": "Kitchen Test", "versionId": 42, "gameId": 7},
                   "logLevel": ")" +
                   level + R"("})";
        SettingsLoader<Game::CoreSettings>::Reset();
        PointAt(platformUrl);
    }

    // Every root at `url`, with the two test keys.
    void PointAt(const std::string& url, const std::string& generalKey = kGeneralKey,
                 const std::string& pointsKey = kPointsKey) {
        platformUrl = url;
        ServiceConfiguration::Configure({}, [=](const std::string& name) -> std::optional<std::string> {
            if (name == "VELMORA_PLATFORM_URL") return url;
            if (name == "VELMORA_API_KEY") return generalKey;
            if (name == "VELMORA_POINTS_API_KEY") return pointsKey;
            return std::nullopt;
        });
    }

    // Runs frames until the task ends (10 s of wall time at most).
    template <class T>
    void Finish(engine::Task<T>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            engine::FrameLoop::Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsCompleted());
    }

    // The message of the task's failure ("" when it did not fail).
    template <class T>
    std::string FailureOf(engine::Task<T>& task) {
        Finish(task);
        if (!task.IsFaulted()) return "";
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "unknown";
    }

    int Count(engine::LogSeverity severity, const std::string& part) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.severity == severity && line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    bool AnyLineContains(const std::string& part) const {
        for (const auto& line : lines)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    // An address nobody listens on: a loopback port bound, never listened on, and closed again.
    static std::string ClosedUrl() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }

    std::filesystem::path resources;
    std::string platformUrl = "http://127.0.0.1:1";
    std::shared_ptr<RecordingTransport> transport;
    std::vector<LogLine> lines;
    int hook = 0;
};

}  // namespace Orv::testing
