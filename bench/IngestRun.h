#pragma once
// The parts the server ingest benches share: the UserAction row they save, and the measured run —
// many keep-alive connections saving through the real server, then the same number of raw
// inserts, each timed on its own — with the counters ingest_rows_per_s, raw_rows_per_s and
// ingest_to_raw_ratio.
#include "bench/ConcurrentPoster.h"
#include "bench/PlatformPoster.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

inline nlohmann::json BenchRow(int uid) {
    return {{"uid", uid},
            {"recipe_id", 3},
            {"module_id", 1},
            {"event_id", "PICK_UP_OBJECT"},
            {"current_location_id", "FRIDGE"},
            {"reminder_on_screen", "NONE"},
            {"distraction_present", 0},
            {"soap_on_hand", false},
            {"object_in_hand", "MEAT_CHICKEN"},
            {"hands_contaminated", false},
            {"fridge_open", true},
            {"timer_time", 87},
            {"user_initiated_action_boolean", true},
            {"pid", "participant-17"}};
}

// state.range(0) connections, state.range(1) rows per request (1: the one-row save; more: batches
// of that many rows), 100 rows per connection per iteration; `insertRaw(i)` makes the baseline.
inline void MeasureIngest(benchmark::State& state, const PlatformPoster& poster,
                          const std::string& researchRoot, const std::string& apiKey,
                          const std::function<void(int)>& insertRaw) {
    const auto connections = static_cast<std::size_t>(state.range(0));
    const auto rowsPerRequest = static_cast<std::size_t>(state.range(1));
    constexpr std::size_t kRowsPerConnection = 100;
    const std::size_t requestsPerConnection = kRowsPerConnection / rowsPerRequest;
    ConcurrentPoster concurrent(connections, researchRoot + (rowsPerRequest == 1 ? "save" : "saveBatch"),
                                apiKey);
    // Across runs: a run the framework repeats saves new rows, not the keys of the last run again.
    static int uid = 0;
    const auto make = [&]() {
        if (rowsPerRequest == 1) {
            ++uid;
            return poster.Envelope(BenchRow(uid), 1766400000000 + uid).dump();
        }
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < rowsPerRequest; ++i) {
            ++uid;
            rows.push_back({{"idempotency_key", "bench-" + std::to_string(uid)},
                            {"envelope", poster.Envelope(BenchRow(uid), 1766400000000 + uid)}});
        }
        return nlohmann::ordered_json{{"rows", std::move(rows)}}.dump();
    };
    // Made before the clock runs: the client's own JSON work is not the server's ingest.
    std::vector<std::vector<std::string>> bodies(connections);
    const auto body = [&](std::size_t connection, std::size_t index) {
        return std::move(bodies[connection][index]);
    };
    const auto check = [](long status, const std::string& answer) {
        if (status != 200 || answer.find("\"success\":true") == std::string::npos ||
            answer.find("\"status\":4") != std::string::npos)
            throw std::runtime_error("save refused: " + answer);
    };
    double ingestSeconds = 0;
    double rawSeconds = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& list : bodies) {
            list.clear();
            for (std::size_t i = 0; i < requestsPerConnection; ++i) list.push_back(make());
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        concurrent.Run(requestsPerConnection, body, check);
        const auto middle = std::chrono::steady_clock::now();
        const std::size_t stored = connections * requestsPerConnection * rowsPerRequest;
        for (std::size_t i = 0; i < stored; ++i) insertRaw(static_cast<int>(i));
        const auto end = std::chrono::steady_clock::now();
        ingestSeconds += std::chrono::duration<double>(middle - start).count();
        rawSeconds += std::chrono::duration<double>(end - middle).count();
        rows += static_cast<std::int64_t>(stored);
    }
    const double ingestRate = static_cast<double>(rows) / ingestSeconds;
    const double rawRate = static_cast<double>(rows) / rawSeconds;
    state.counters["ingest_rows_per_s"] = ingestRate;
    state.counters["raw_rows_per_s"] = rawRate;
    state.counters["ingest_to_raw_ratio"] = ingestRate / rawRate;
    state.SetItemsProcessed(rows * 2);
}

}  // namespace bench
