// Rows stored per second through the local platform server (HTTP on loopback, one keep-alive
// connection, one JSON save per row) against raw prepared SQLite inserts of the same rows into the
// same kind of file in the same run. Counters: http_rows_per_s, raw_rows_per_s and
// http_to_raw_ratio. Argument 0: every raw insert is its own transaction, as every save is;
// argument 1: the raw rows share one transaction (the store's ceiling).
//
// BM_IngestManyConnectionsVsRawSqlite: server ingest as many players load it, many keep-alive
// connections saving at once (group commit), against raw prepared inserts with one transaction per
// row in the same run; counter ingest_to_raw_ratio. Arguments: connections, rows per request (1:
// the one-row save; more: batches of that many rows).
#include "bench/IngestRun.h"
#include "bench/PlatformPoster.h"
#include "platform_server/PlatformServer.h"
#include "platform_server/ServerLog.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRowsPerIteration = 200;

// Runs SQL that returns no rows of interest and turns a failure into an exception. The message is
// copied first because SQLite allocated the buffer and it must be released with sqlite3_free
// before the throw.
void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// Holds both sides of the comparison in one temporary directory: a running server with its poster,
// and a raw SQLite database with a prepared insert. Each benchmark function makes its own, so its
// server and files start fresh.
class Bench {
public:
    Bench() {
        platform_server::ServerLog::SetQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place with a unique suffix, so the pattern must be
        // writable and is read back only afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        directory = pattern;

        platform_server::ServerConfig config;
        config.apiKey = "BenchKey00000016";
        config.dbPath = (directory / "server.db").string();
        config.port = 0;
        config.logRequests = false;
        server = std::make_unique<platform_server::PlatformServer>(config);
        // The server has to be running before the poster is made, because the poster's constructor
        // already posts to it for a session token. The URLs are also asked for only after the
        // start.
        server->Start();

        curl_global_init(CURL_GLOBAL_DEFAULT);
        poster = std::make_unique<bench::PlatformPoster>(server->BaseUrl(), server->ResearchRootUrl(),
                                                         "BenchKey00000016");

        sqlite3_open((directory / "raw.db").c_str(), &raw);
        // With write-ahead logging and synchronous NORMAL, a commit appends to the log without
        // waiting for a disk sync; syncs come at checkpoints. This sets what one raw transaction
        // costs, and so the baseline of every ratio.
        Exec(raw, "PRAGMA journal_mode=WAL");
        Exec(raw, "PRAGMA synchronous=NORMAL");
        // Nothing but id is unique, so the same uid can be inserted again, as happens when
        // MeasureIngest restarts its count at 0 in each iteration.
        Exec(raw,
             "CREATE TABLE user_action (id INTEGER PRIMARY KEY AUTOINCREMENT, session_id INTEGER, "
             "client_time INTEGER,"
             " game_time REAL, received_at TEXT, game_id INTEGER, install_id TEXT, uid INTEGER, recipe_id "
             "INTEGER,"
             " module_id INTEGER, event_id TEXT, current_location_id TEXT, reminder_on_screen TEXT,"
             " distraction_present INTEGER, soap_on_hand INTEGER, object_in_hand TEXT, hands_contaminated "
             "INTEGER,"
             " fridge_open INTEGER, timer_time INTEGER, user_initiated_action_boolean INTEGER, pid TEXT,"
             " extra_data TEXT, idempotency_key TEXT)");
        // Prepared once and reused, so parsing the SQL is not part of the timed inserts. The 20
        // placeholders follow the column list, and InsertRaw binds in exactly that order;
        // extra_data and idempotency_key are not listed and stay NULL.
        sqlite3_prepare_v2(
            raw,
            "INSERT INTO user_action (session_id, client_time, game_time, received_at, game_id,"
            " install_id, uid, recipe_id, module_id, event_id, current_location_id, reminder_on_screen,"
            " distraction_present, soap_on_hand, object_in_hand, hands_contaminated, fridge_open,"
            " timer_time, user_initiated_action_boolean, pid) VALUES"
            " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &insert, nullptr);
    }

    // The statement is finalized first because sqlite3_close refuses to close a connection that
    // still has one. The poster goes before the server it talks to, and the directory last, once
    // its databases are no longer in use. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    ~Bench() {
        sqlite3_finalize(insert);
        sqlite3_close(raw);
        poster.reset();
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    void SaveOverHttp(int uid) { poster->SaveUserAction(bench::BenchRow(uid), 1766400000000 + uid); }

    // Stores the same row that SaveOverHttp sends for this uid. Building its JSON is part of the
    // measured time here too. Outside an explicit BEGIN, each call commits as its own transaction.
    void InsertRaw(int uid) {
        const nlohmann::json row = bench::BenchRow(uid);
        // SQLite numbers parameters from 1. Each bind moves on by one, so a column added to the
        // insert needs its bind at the same position here.
        int i = 1;
        sqlite3_bind_int64(insert, i++, 1);
        sqlite3_bind_int64(insert, i++, 1766400000000 + uid);
        sqlite3_bind_double(insert, i++, 1.5);
        // A literal outlives the statement, so SQLite may keep the pointer without copying it.
        sqlite3_bind_text(insert, i++, "2026-12-23T00:00:00.000Z", -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, i++, 42);
        sqlite3_bind_text(insert, i++, "bench", -1, SQLITE_STATIC);
        for (const char* column : {"uid", "recipe_id", "module_id"})
            sqlite3_bind_int64(insert, i++, row[column].get<int>());
        // The strings are temporaries that die at the end of the bind call, so SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        for (const char* column : {"event_id", "current_location_id", "reminder_on_screen"})
            sqlite3_bind_text(insert, i++, row[column].get<std::string>().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, i++, row["distraction_present"].get<int>());
        sqlite3_bind_int64(insert, i++, row["soap_on_hand"].get<bool>());
        sqlite3_bind_text(insert, i++, row["object_in_hand"].get<std::string>().c_str(), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, i++, row["hands_contaminated"].get<bool>());
        sqlite3_bind_int64(insert, i++, row["fridge_open"].get<bool>());
        sqlite3_bind_int64(insert, i++, row["timer_time"].get<int>());
        sqlite3_bind_int64(insert, i++, row["user_initiated_action_boolean"].get<bool>());
        sqlite3_bind_text(insert, i++, row["pid"].get<std::string>().c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(raw));
        // A stepped statement must be reset before it can be bound again for the next row.
        sqlite3_reset(insert);
    }

    // Public so that a benchmark can put BEGIN and COMMIT around a group of InsertRaw calls.
    sqlite3* raw = nullptr;

    const platform_server::PlatformServer& Server() const { return *server; }
    const bench::PlatformPoster& Poster() const { return *poster; }

private:
    std::filesystem::path directory;
    std::unique_ptr<platform_server::PlatformServer> server;
    std::unique_ptr<bench::PlatformPoster> poster;
    sqlite3_stmt* insert = nullptr;
};

// Each iteration saves 200 rows over HTTP, then inserts rows with the same uids directly, timing
// the halves separately. For example, 0.1 s against 0.02 s gives 2,000 and 10,000 rows per second,
// a ratio of 0.2.
void BM_RowsStoredHttpVsRawSqlite(benchmark::State& state) {
    Bench bench;
    const bool rawInOneTransaction = state.range(0) == 1;
    double httpSeconds = 0;
    double rawSeconds = 0;
    std::int64_t rows = 0;
    int uid = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRowsPerIteration; ++i) bench.SaveOverHttp(uid + i);
        const auto middle = std::chrono::steady_clock::now();
        if (rawInOneTransaction) Exec(bench.raw, "BEGIN");
        for (int i = 0; i < kRowsPerIteration; ++i) bench.InsertRaw(uid + i);
        // The commit falls inside the timed part, so the shared transaction's cost counts towards
        // the raw rate.
        if (rawInOneTransaction) Exec(bench.raw, "COMMIT");
        const auto end = std::chrono::steady_clock::now();
        httpSeconds += std::chrono::duration<double>(middle - start).count();
        rawSeconds += std::chrono::duration<double>(end - middle).count();
        rows += kRowsPerIteration;
        // Moves on to fresh uids, so no row of an earlier iteration is sent again.
        uid += kRowsPerIteration;
    }
    const double httpRate = static_cast<double>(rows) / httpSeconds;
    const double rawRate = static_cast<double>(rows) / rawSeconds;
    state.counters["http_rows_per_s"] = httpRate;
    state.counters["raw_rows_per_s"] = rawRate;
    state.counters["http_to_raw_ratio"] = httpRate / rawRate;
    // rows counts one side only, and every row was stored twice: once by the server and once raw.
    state.SetItemsProcessed(rows * 2);
}

// Leaves the timing to MeasureIngest and then reads the server's own commit counters. 640 saves in
// 40 transactions would show as 16 saves per commit; the lower bound of 1 avoids a division by
// zero.
void BM_IngestManyConnectionsVsRawSqlite(benchmark::State& state) {
    Bench bench;
    bench::MeasureIngest(state, bench.Poster(), bench.Server().ResearchRootUrl(), "BenchKey00000016",
                         [&](int uid) { bench.InsertRaw(uid); });
    const auto& committer = bench.Server().Committer();
    state.counters["saves_per_commit"] =
        static_cast<double>(committer.Saves()) /
        static_cast<double>(std::max<std::size_t>(1, committer.Transactions()));
}

}  // namespace

// MeasureIngest sends 100 rows per connection, so {32, 20} means 5 requests on each of 32
// connections, 3,200 rows per iteration. Wall-clock time is used because CPU time would leave out
// the waiting for answers.
BENCHMARK(BM_IngestManyConnectionsVsRawSqlite)
    ->Args({1, 1})
    ->Args({32, 1})
    ->Args({32, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RowsStoredHttpVsRawSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
