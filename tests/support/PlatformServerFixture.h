#pragma once
// Starts the real velmora-platform executable as a child process on a free loopback port, with its
// own temporary folder (configuration, database, logs), and stops it again. For end-to-end and
// fault-injection tests: Kill() ends it like a crash, Restart() brings it back on the same database
// and, when it can, the same port.
#include "tests/support/TestStore.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class PlatformServerFixture {
public:
    struct Options {
        std::string apiKey = "TestGeneralKey01";
        std::string pointsApiKey = "TestPointsKeyAbc019";
        std::vector<std::int64_t> retiredVersions;
        std::vector<std::int64_t> blacklistedVersions;
        std::string apiRootPath;         // "" serves the API at the server's root
        std::size_t maxBodyBytes = 0;    // 0: the server's default
        std::filesystem::path database;  // empty: "platform.db" in the fixture's folder
        // Another fixture's StoreLocation(), for a second server on the same database; empty: the
        // fixture's own (TestStore).
        std::string sharedStore;
        std::filesystem::path executable;  // empty: $VELMORA_PLATFORM_EXECUTABLE or the built one
        bool logRequests = false;
        std::string extraConfig;  // a JSON object of further settings, e.g. {"session_lifetime_seconds": 2}
    };

    struct CommandResult {
        int exitCode = -1;
        std::string out;
        std::string err;
    };

    PlatformServerFixture();
    explicit PlatformServerFixture(Options options);
    ~PlatformServerFixture();  // stops the server and removes the folder
    PlatformServerFixture(const PlatformServerFixture&) = delete;
    PlatformServerFixture& operator=(const PlatformServerFixture&) = delete;

    // Throws std::runtime_error, with the server's log, when it is not listening within 10 s.
    void Start();
    // SIGTERM and wait; SIGKILL after 5 s.
    void Stop();
    // SIGKILL at once, as a crash would; the database stays for Restart().
    void Kill();
    // Stop() if running, then Start() on the same database, asking for the previous port.
    void Restart();
    bool IsRunning() const { return pid > 0; }

    int Port() const { return port; }
    std::string BaseUrl() const;       // "http://127.0.0.1:PORT"
    std::string ApiRoot() const;       // BaseUrl() + the API root path
    std::string ResearchRoot() const;  // ApiRoot() + "/trelis/"
    const std::string& ApiKey() const { return options.apiKey; }
    const std::string& PointsApiKey() const { return options.pointsApiKey; }
    // The SQLite file (PostgreSQL runs: the file a SQLite run would use, never made).
    const std::filesystem::path& DatabasePath() const { return database; }
    // What the server was given as "--db": the file, or the URL of this test's PostgreSQL database.
    const std::string& StoreLocation() const {
        return options.sharedStore.empty() ? store->Location() : options.sharedStore;
    }
    const TestStore& Store() const { return *store; }
    const std::filesystem::path& Directory() const { return directory; }
    // What the server wrote to stderr so far.
    std::string Log() const;
    // Runs "velmora-platform ARGS..." to the end with `input` on its standard input (no terminal).
    CommandResult RunCommand(const std::vector<std::string>& args, const std::string& input = "") const;

private:
    void WriteConfig() const;
    void Launch(int requestedPort);
    void WaitForExit(int seconds);

    Options options;
    std::filesystem::path directory;
    std::filesystem::path database;
    std::unique_ptr<TestStore> store;
    pid_t pid = -1;
    int port = -1;
    int starts = 0;
};

}  // namespace test_support
