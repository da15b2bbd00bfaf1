#pragma once
// N simulated players against a running platform server, from a few threads (libcurl's multi
// interface, a share of the players each). Each player replays a recorded play: its session token request,
// then its rows in the recorded order, one request in flight, at the pace they were recorded or as fast as
// the answers come; one row per request, or batches where the token answer advertises them. A request that
// fails (transport, 5xx) is sent again with the same idempotency keys, as the game does. Afterwards the
// database shows whether every row was stored exactly once.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace loadtest {

struct LoadOptions {
    std::string server;  // base address, "http://127.0.0.1:5000"
    std::string apiRootPath;
    std::string apiKey;
    std::size_t players = 1;
    bool pace = false;   // at the recorded pace (else as fast as possible)
    bool batch = false;  // batches where advertised (else one row per request)
    std::size_t batchRows = 20;
    // Players per source address: the server caps connections per address, so the players spread
    // over 127.0.0.2, 127.0.0.3, ... when the server is on loopback. 0 keeps one address.
    std::size_t playersPerAddress = 50;
    double timeoutSeconds = 20;
    std::size_t threads = 4;   // players are shared out over this many threads
    std::filesystem::path db;  // when set, the exactly-once check
};

struct Step {
    std::int64_t atMs = 0;
    std::string endpoint;  // "generateSession" or "save"
    nlohmann::json body;
    std::string idempotencyKey;
};

struct LoadReport {
    std::size_t players = 0;
    std::size_t rowsSent = 0;
    std::size_t rowsAnswered = 0;  // answered 200 for the row
    std::size_t requests = 0;
    std::size_t errors = 0;    // failed attempts (each retried)
    std::size_t timeouts = 0;  // of the errors
    std::size_t refused = 0;   // rows answered 4xx
    double seconds = 0;
    std::vector<double> tokenLatencies;  // seconds
    std::vector<double> saveLatencies;
    // From the database: rows of this run stored, and keys stored more than once.
    bool checked = false;
    std::int64_t rowsStored = 0;
    std::int64_t keysStoredTwice = 0;
    std::int64_t keysMissing = 0;

    std::string Describe() const;
};

class LoadTest {
public:
    static std::vector<Step> ReadFixture(const std::filesystem::path& file);

    LoadTest(LoadOptions options, std::vector<Step> steps);
    LoadReport Run();

private:
    void RunShard(std::size_t first, std::size_t last, std::chrono::steady_clock::time_point begin,
                  LoadReport& report) const;
    void Check(LoadReport& report) const;

    LoadOptions options;
    std::vector<Step> steps;
    std::string runId;
};

}  // namespace loadtest
