/*
 * Replays one recorded session for many simulated players at once and reports how the server kept
 * up. ReadFixture checks the recording, Run spreads the players over threads, and RunShard drives
 * each thread's share through one libcurl multi handle. A player has at most one request under
 * way: first its token, then its saves in order, singly or in batches. The shards' counts are
 * merged after the threads have ended, and with a database given, Check compares what was stored
 * with what should be there.
 */
#include "tools/loadtest/LoadTest.h"

#include <curl/curl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace loadtest {

namespace {

using Clock = std::chrono::steady_clock;

// Counts the first try too, so a request is repeated at most nine times before its player gives
// up.
constexpr int kMaxAttempts = 10;
constexpr auto kRetryDelay = std::chrono::milliseconds(200);

// The state of one player. libcurl keeps pointers to the player and to its answer, so the vector
// holding the players must not grow or move once the handles are set up.
struct Player {
    std::size_t index = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string installId;
    std::string token;
    std::string batchPath;  // set when the token answer advertised batches
    std::size_t batchMaxRows = 0;
    std::size_t next = 0;  // the next step: 0 is the token request
    // Steps carried by the current request. It stays as it is over retries, so that finish can
    // move next on by the right amount.
    std::size_t inFlight = 0;
    bool sending = false;
    bool done = false;
    // Failures in a row of the current request. Zero tells send to build a new body.
    int attempts = 0;
    // libcurl reads the body from here without copying it, so it must not change while the request
    // is under way.
    std::string request;
    std::string answer;
    Clock::time_point start;
    // The earliest time for the next send, whether that is the pace of play or the wait before a
    // retry.
    Clock::time_point wakeAt;
    Clock::time_point sentAt;
};

// libcurl may call this several times for one answer, and it aborts the transfer if the returned
// count differs from the bytes it offered.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Picks the nearest measured value and does not interpolate. With 100 values, 0.99 gives 0.99 * 99
// + 0.5 = 98.51, so index 98, the second largest. An empty list gives 0. The list is taken by
// value because it is sorted here.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Each player has a connection of its own, and a low soft limit would run out of descriptors. If
// the limit cannot be raised, the run goes on with the one it has.
void RaiseOpenFilesLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

std::vector<Step> LoadTest::ReadFixture(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    const nlohmann::json fixture = nlohmann::json::parse(in);
    std::vector<Step> steps;
    for (const auto& entry : fixture.at("steps")) {
        Step step;
        step.atMs = entry.at("at_ms").get<std::int64_t>();
        step.endpoint = entry.at("endpoint").get<std::string>();
        // The body is recorded as JSON text inside the JSON file, so it is parsed a second time.
        step.body = nlohmann::json::parse(entry.at("body").get<std::string>());
        // Optional at this point because the token request has no key; the loop below demands one
        // of the saves.
        step.idempotencyKey = entry.value("idempotency_key", "");
        if (step.endpoint != "generateSession" && step.endpoint != "save")
            throw std::runtime_error("the fixture holds an endpoint this tool does not replay: " +
                                     step.endpoint);
        steps.push_back(std::move(step));
    }
    // The rest of the tool relies on this order: step 0 is the token request and each later step
    // is one row to be stored.
    if (steps.empty() || steps.front().endpoint != "generateSession")
        throw std::runtime_error("a fixture starts with its session token request");
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].endpoint != "save" || steps[i].idempotencyKey.empty())
            throw std::runtime_error("every step after the token request is a save with its key");
    return steps;
}

LoadTest::LoadTest(LoadOptions chosen, std::vector<Step> recorded)
    : options(std::move(chosen)), steps(std::move(recorded)) {
    // The run id starts the install ids and the idempotency keys, and Check finds this run's rows
    // by it.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The process id too: two tools started in the same millisecond (one per server behind a load
    // balancer) must not send each other's idempotency keys.
    runId = "lt" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-" +
            std::to_string(::getpid());
}

LoadReport LoadTest::Run() {
    RaiseOpenFilesLimit();
    // Shards of players on threads of their own: one thread's multi handle saturates long before
    // a thousand players do.
    const std::size_t threads = std::max<std::size_t>(1, std::min(options.threads, options.players));
    // One report for each thread, so the counters need no lock. The vector has its full size
    // before the first thread starts, so the references stay valid.
    std::vector<LoadReport> shards(threads);
    std::vector<std::thread> running;
    const Clock::time_point begin = Clock::now();
    for (std::size_t t = 0; t < threads; ++t) {
        // Multiplying before dividing spreads the remainder without gaps or overlaps: 10 players
        // on 4 threads give the ranges 0-2, 2-5, 5-7 and 7-10, the end not included.
        const std::size_t first = options.players * t / threads;
        const std::size_t last = options.players * (t + 1) / threads;
        running.emplace_back(
            [this, &shards, t, first, last, begin] { RunShard(first, last, begin, shards[t]); });
    }
    for (auto& thread : running) thread.join();
    LoadReport report;
    report.players = options.players;
    for (const auto& shard : shards) {
        report.rowsSent += shard.rowsSent;
        report.rowsAnswered += shard.rowsAnswered;
        report.requests += shard.requests;
        report.errors += shard.errors;
        report.timeouts += shard.timeouts;
        report.refused += shard.refused;
        // The single latencies are merged, not percentiles of each shard, because percentiles
        // cannot be combined afterwards.
        report.tokenLatencies.insert(report.tokenLatencies.end(), shard.tokenLatencies.begin(),
                                     shard.tokenLatencies.end());
        report.saveLatencies.insert(report.saveLatencies.end(), shard.saveLatencies.begin(),
                                    shard.saveLatencies.end());
    }
    // Taken before Check, so the time spent in the database does not lower the rate.
    report.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (!options.db.empty()) Check(report);
    return report;
}

// Runs the players from first up to, but not including, last on the calling thread. send and
// finish are the two halves of a request, and the loop at the end calls them until each player is
// done.
void LoadTest::RunShard(std::size_t first, std::size_t last, std::chrono::steady_clock::time_point begin,
                        LoadReport& report) const {
    const std::string root = options.server + options.apiRootPath + "/trelis/";
    const bool loopback = options.server.rfind("http://127.", 0) == 0;

    CURLM* multi = curl_multi_init();
    // Room in the connection cache for each player of the shard and a few more, so that
    // connections are reused between steps.
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(last - first + 16));
    std::vector<Player> players(last - first);
    for (std::size_t k = 0; k < players.size(); ++k) {
        Player& p = players[k];
        const std::size_t i = first + k;
        p.index = i;
        p.installId = runId + "-p" + std::to_string(i);
        p.easy = curl_easy_init();
        curl_easy_setopt(p.easy, CURLOPT_WRITEFUNCTION, Append);
        curl_easy_setopt(p.easy, CURLOPT_WRITEDATA, &p.answer);
        curl_easy_setopt(p.easy, CURLOPT_PRIVATE, &p);
        curl_easy_setopt(p.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000));
        // Several threads use libcurl here, so its time-outs must not rely on signals, which
        // belong to the whole process.
        curl_easy_setopt(p.easy, CURLOPT_NOSIGNAL, 1L);
        if (loopback && options.playersPerAddress > 0) {
            // Spreads the players over loopback source addresses. At 50 players an address,
            // players 0 to 49 get host 2 and players 50 to 99 get host 3; the last usable host is
            // 254.
            const std::size_t host = 2 + i / options.playersPerAddress;
            if (host > 254) throw std::runtime_error("too many players for the loopback source addresses");
            const std::string source = "host!127.0.0." + std::to_string(host);
            curl_easy_setopt(p.easy, CURLOPT_INTERFACE, source.c_str());
        }
        // At the pace of play the players join over the first second, as a class does, not all in
        // one instant.
        p.start = begin + (options.pace ? std::chrono::microseconds(1000000 * i / options.players)
                                        : std::chrono::microseconds(0));
        // Of 1000 paced players, number 250 is first due 250 ms after the common start.
        p.wakeAt = p.start;
    }

    // Works on a copy, since the recorded steps are shared by all threads.
    const auto envelope = [&](const Player& p, const Step& step) {
        nlohmann::json body = step.body;
        body["session_token"] = p.token;
        body["install_id"] = p.installId;
        return body;
    };
    // The run, the player and the recorded key together make it unique to one row, and a retry
    // works out the same key again.
    const auto key = [&](const Player& p, const Step& step) {
        return runId + "-" + std::to_string(p.index) + "-" + step.idempotencyKey;
    };

    // Starts the player's next request, or repeats the failed one. The old header list can be
    // freed because the handle is not in the multi handle at this point.
    const auto send = [&](Player& p) {
        curl_slist_free_all(p.headers);
        p.headers = curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
        p.headers = curl_slist_append(p.headers, ("api-key: " + options.apiKey).c_str());
        // An empty Expect header keeps libcurl from asking for a 100-continue answer before it
        // sends a larger body.
        p.headers = curl_slist_append(p.headers, "Expect:");
        std::string url;
        // A retry skips this block and sends the same bytes again, with the same rows and keys, so
        // the server can recognise them. It also keeps rowsSent from counting a row twice.
        if (p.attempts == 0) {
            if (p.next == 0) {
                nlohmann::json body = steps[0].body;
                body["install_id"] = p.installId;
                p.request = body.dump();
                p.inFlight = 0;
                url = root + "generateSession";
            } else if (options.batch && !p.batchPath.empty()) {
                const auto now = Clock::now();
                nlohmann::json rows = nlohmann::json::array();
                std::size_t i = p.next;
                const std::size_t most = std::min(options.batchRows, p.batchMaxRows);
                for (; i < steps.size() && rows.size() < most; ++i) {
                    // A paced batch ends at the first row that is not due yet. The first row is
                    // exempt: the main loop woke the player for it.
                    if (options.pace && i > p.next &&
                        p.start + std::chrono::milliseconds(steps[i].atMs) > now)
                        break;
                    rows.push_back(
                        {{"idempotency_key", key(p, steps[i])}, {"envelope", envelope(p, steps[i])}});
                }
                p.inFlight = i - p.next;
                p.request = nlohmann::json{{"rows", std::move(rows)}}.dump();
                report.rowsSent += p.inFlight;
            } else {
                p.request = envelope(p, steps[p.next]).dump();
                p.inFlight = 1;
                report.rowsSent += 1;
            }
        }
        // Chosen outside the block above because a retry needs its address as well.
        if (p.next == 0)
            url = root + "generateSession";
        else if (options.batch && !p.batchPath.empty())
            url = root + p.batchPath;
        else {
            url = root + "save";
            // A single save carries its key in a header, while a batch carries one inside each
            // row.
            p.headers = curl_slist_append(p.headers, ("Idempotency-Key: " + key(p, steps[p.next])).c_str());
        }
        curl_easy_setopt(p.easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(p.easy, CURLOPT_HTTPHEADER, p.headers);
        curl_easy_setopt(p.easy, CURLOPT_POSTFIELDS, p.request.data());
        curl_easy_setopt(p.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(p.request.size()));
        p.answer.clear();
        p.sending = true;
        p.sentAt = Clock::now();
        ++report.requests;
        curl_multi_add_handle(multi, p.easy);
    };

    // Takes in a finished transfer and decides what follows: a retry, the next step or the end of
    // this player. Failed tries count in the latencies too.
    const auto finish = [&](Player& p, CURLcode result) {
        const auto now = Clock::now();
        const double latency = std::chrono::duration<double>(now - p.sentAt).count();
        long status = 0;
        curl_easy_getinfo(p.easy, CURLINFO_RESPONSE_CODE, &status);
        // The handle has to leave the multi handle before send can set it up and add it again.
        curl_multi_remove_handle(multi, p.easy);
        p.sending = false;
        (p.next == 0 ? report.tokenLatencies : report.saveLatencies).push_back(latency);
        // Transport errors and 5xx answers are retried. Other statuses, a 4xx for example, are
        // final and end up in refused further down.
        if (result != CURLE_OK || status >= 500 || status == 0) {
            ++report.errors;
            if (result == CURLE_OPERATION_TIMEDOUT) ++report.timeouts;
            // Giving up ends the whole player, so its later steps are not sent.
            if (++p.attempts >= kMaxAttempts) {
                p.done = true;
                return;
            }
            p.wakeAt = now + kRetryDelay;
            return;
        }
        p.attempts = 0;
        // Parsing without exceptions turns bad JSON into a discarded value. That is not an object,
        // so the checks below count it as refused.
        const nlohmann::json answer = nlohmann::json::parse(p.answer, nullptr, false);
        if (p.next == 0) {
            if (status != 200 || !answer.is_object() || !answer.contains("token")) {
                ++report.refused;
                p.done = true;
                return;
            }
            p.token = answer["token"].get<std::string>();
            if (const auto found = answer.find("capabilities"); found != answer.end() && found->is_object()) {
                const auto batch = found->find("save_batch");
                if (batch != found->end() && batch->is_object()) {
                    p.batchPath = batch->value("path", "");
                    // A server that offers batches without naming a limit gets one row at a time.
                    p.batchMaxRows = batch->value("max_rows", std::size_t{1});
                }
            }
            p.next = 1;
        } else if (options.batch && !p.batchPath.empty()) {
            if (status == 200 && answer.is_object() && answer.contains("results")) {
                // Each row has a status of its own, so one batch can add to both counters.
                for (const auto& row : answer["results"])
                    (row.value("status", 0) == 200 ? report.rowsAnswered : report.refused) += 1;
            } else {
                report.refused += p.inFlight;
            }
            // Moves past refused rows too; they are not sent again.
            p.next += p.inFlight;
        } else {
            (status == 200 && answer.is_object() && answer.value("success", false) ? report.rowsAnswered
                                                                                   : report.refused) += 1;
            p.next += 1;
        }
        if (p.next >= steps.size()) {
            p.done = true;
            return;
        }
        // A player that is behind the recording sends at once, and one that is ahead waits for the
        // recorded time.
        p.wakeAt =
            options.pace ? std::max(now, p.start + std::chrono::milliseconds(steps[p.next].atMs)) : now;
    };

    std::size_t remaining = players.size();
    while (remaining > 0) {
        const auto now = Clock::now();
        for (auto& p : players)
            if (!p.done && !p.sending && p.wakeAt <= now) send(p);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // finish removes the handle, after which the message may no longer be read. So the result
        // is passed by value, and the done flag is read from the player.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Player* p = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &p);
            finish(*p, message->data.result);
            if (p->done) --remaining;
        }
        // Sleep only when nobody is due: a player answered just now sends its next request at once.
        const auto after = Clock::now();
        const bool due = std::any_of(players.begin(), players.end(), [&](const Player& p) {
            return !p.done && !p.sending && p.wakeAt <= after;
        });
        // Waits at most 1 ms, because the poll wakes for network traffic but knows nothing of the
        // players' wake times.
        if (!due) curl_multi_poll(multi, nullptr, 0, 1, nullptr);
    }
    // By now finish has taken each handle out of the multi handle, so they can be cleaned up
    // before it.
    for (auto& p : players) {
        curl_easy_cleanup(p.easy);
        curl_slist_free_all(p.headers);
    }
    curl_multi_cleanup(multi);
}

// Counts this run's keys in the database, which is opened for reading only.
void LoadTest::Check(LoadReport& report) const {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(options.db.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + options.db.string());
    }
    std::vector<std::string> tables;
    sqlite3_stmt* list = nullptr;
    // Finds the tables by their idempotency_key column, so no table names are fixed here. The
    // table idempotency_keys is left out of the count.
    sqlite3_prepare_v2(
        db,
        "SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c "
        "WHERE m.type = 'table' AND c.name = 'idempotency_key' AND m.name != 'idempotency_keys'",
        -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const auto& table : tables) {
        std::string quoted = "\"";
        // A table name cannot be bound as a parameter, so it is quoted, with any quote inside it
        // doubled.
        for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += "\"";
        sqlite3_stmt* count = nullptr;
        const std::string sql = "SELECT count(*), count(DISTINCT idempotency_key) FROM " + quoted +
                                " WHERE idempotency_key LIKE ? ESCAPE '\\'";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr);
        // The dash after the run id matters: without it, process 12 would also match the rows of
        // process 123 started in the same millisecond.
        const std::string pattern = runId + "-%";
        sqlite3_bind_text(count, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(count) == SQLITE_ROW) {
            const auto all = sqlite3_column_int64(count, 0);
            const auto distinct = sqlite3_column_int64(count, 1);
            // With 100 rows and 98 different keys, 98 count as stored and 2 as stored twice.
            report.rowsStored += distinct;
            report.keysStoredTwice += all - distinct;
        }
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    report.checked = true;
    // Each player should leave one row for each step but the token request: 10 players with 41
    // steps make 400, so 398 stored rows mean 2 missing.
    report.keysMissing = static_cast<std::int64_t>(options.players * (steps.size() - 1)) - report.rowsStored;
}

std::string LoadReport::Describe() const {
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof line, "players %zu, rows sent %zu, answered stored %zu, refused %zu\n",
                  players, rowsSent, rowsAnswered, refused);
    out << line;
    // The rate counts rows the server confirmed, not rows sent, and is 0 when no time was
    // measured.
    std::snprintf(line, sizeof line, "requests %zu in %.2f s: %.0f rows/s\n", requests, seconds,
                  seconds > 0 ? static_cast<double>(rowsAnswered) / seconds : 0.0);
    out << line;
    // Latencies are kept in seconds, hence the factor 1000. The fraction 1.0 picks the last sorted
    // value, which is the maximum.
    std::snprintf(line, sizeof line, "save latency ms: p50 %.2f, p99 %.2f, max %.2f (%zu requests)\n",
                  Percentile(saveLatencies, 0.5) * 1000, Percentile(saveLatencies, 0.99) * 1000,
                  Percentile(saveLatencies, 1.0) * 1000, saveLatencies.size());
    out << line;
    std::snprintf(line, sizeof line, "token latency ms: p50 %.2f, p99 %.2f, max %.2f\n",
                  Percentile(tokenLatencies, 0.5) * 1000, Percentile(tokenLatencies, 0.99) * 1000,
                  Percentile(tokenLatencies, 1.0) * 1000);
    out << line;
    std::snprintf(line, sizeof line, "errors %zu (time-outs %zu), each retried with its keys\n", errors,
                  timeouts);
    out << line;
    // Set only by Check, so a run without a database prints no verdict on what was stored.
    if (checked) {
        std::snprintf(
            line, sizeof line, "database: %lld rows of this run, %lld keys stored twice, %lld missing: %s\n",
            static_cast<long long>(rowsStored), static_cast<long long>(keysStoredTwice),
            static_cast<long long>(keysMissing),
            keysStoredTwice == 0 && keysMissing == 0 ? "every row exactly once" : "NOT exactly once");
        out << line;
    }
    return out.str();
}

}  // namespace loadtest
