/*
 * Runs an HTTP server on a loopback port in front of another local server. The constructor
 * registers the routes and starts the listening thread, and the destructor stops it. The batch
 * route checks a whole request first, then posts its rows upstream one after another and gathers
 * the answers in row order. Other GET and POST requests pass through, and a successful session
 * answer gains the batch capability on its way back. Handlers run off the test's thread, so the
 * counters and the upstream port are atomics.
 */
#include "BatchAdapter.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <set>

namespace velmora_tests {

namespace {

// Headers of the server's own making or of the hop: not forwarded.
bool IsHopHeader(const std::string& name) {
    // httplib itself adds the remote_* and local_* entries to a request it receives. Content-Type
    // is listed because it travels as a separate argument of Post and set_content and would
    // otherwise go out twice. Entries must be lower case to match the lowered name.
    static const std::set<std::string> hop = {
        "host",        "content-length", "connection", "accept-encoding", "transfer-encoding",
        "remote_addr", "remote_port",    "local_addr", "local_port",      "content-type"};
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return hop.count(lower) > 0;
}

httplib::Headers Forwarded(const httplib::Headers& headers) {
    httplib::Headers out;
    for (const auto& [name, value] : headers)
        if (!IsHopHeader(name)) out.emplace(name, value);
    return out;
}

}  // namespace

BatchAdapter::BatchAdapter(int upstreamPort, std::size_t maxRows, std::size_t maxBytes)
    : upstreamPort_(upstreamPort), maxRows_(maxRows), maxBytes_(maxBytes) {
    // httplib tries handlers in the order they were registered, so this route has to come before
    // the catch-all POST pattern.
    server_.Post("/trelis/saveBatch",
                 [this](const httplib::Request& req, httplib::Response& res) { SaveBatch(req, res); });
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Forward(req, res); });
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Forward(req, res); });
    // Binding before the thread starts makes the port known to the constructor; the loop below
    // then holds the caller back until the server is running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

BatchAdapter::~BatchAdapter() {
    // stop() makes listen_after_bind return, without which join would block.
    server_.stop();
    thread_.join();
}

void BatchAdapter::Forward(const httplib::Request& req, httplib::Response& res) {
    httplib::Client upstream("127.0.0.1", upstreamPort_);
    upstream.set_read_timeout(30, 0);
    const std::string target = req.target.empty() ? req.path : req.target;
    auto answer = req.method == "GET" ? upstream.Get(target, Forwarded(req.headers))
                                      : upstream.Post(target, Forwarded(req.headers), req.body,
                                                      req.get_header_value("Content-Type"));
    if (!answer) {
        res.status = 502;
        return;
    }
    res.status = answer->status;
    std::string body = answer->body;
    if (req.path == "/trelis/generateSession" && answer->status == 200) {
        // Parsing without exceptions gives a discarded value for bad JSON, which is no object, so
        // such a body goes back unchanged.
        auto document = nlohmann::json::parse(body, nullptr, false);
        if (document.is_object()) {
            document["capabilities"] = {
                {"save_batch", {{"path", "saveBatch"}, {"max_rows", maxRows_}, {"max_bytes", maxBytes_}}}};
            body = document.dump();
        }
    }
    for (const auto& [name, value] : answer->headers)
        if (!IsHopHeader(name)) res.set_header(name, value);
    res.set_content(body, answer->get_header_value("Content-Type"));
}

void BatchAdapter::SaveBatch(const httplib::Request& req, httplib::Response& res) {
    const auto refuse = [&res](int status, const std::string& message) {
        res.status = status;
        res.set_content(
            nlohmann::json{{"success", false}, {"code", "bad_batch"}, {"message", message}}.dump(),
            "application/json; charset=utf-8");
    };
    // The checks come before the first upstream post, so a refused batch stores nothing. The
    // limits are inclusive: with maxRows_ at 100, 100 rows pass and 101 give 413.
    if (req.body.size() > maxBytes_) return refuse(413, "at most " + std::to_string(maxBytes_) + " bytes");
    auto document = nlohmann::json::parse(req.body, nullptr, false);
    if (!document.is_object() || !document.contains("rows") || !document["rows"].is_array())
        return refuse(400, "a batch is {\"rows\": [...]}");
    const auto& rows = document["rows"];
    if (rows.size() > maxRows_) return refuse(413, "at most " + std::to_string(maxRows_) + " rows");
    std::set<std::string> tokens;
    for (const auto& row : rows) {
        if (!row.is_object() || !row.contains("envelope") || !row["envelope"].is_object() ||
            !row["envelope"].contains("session_token") || !row["envelope"]["session_token"].is_string())
            return refuse(400, "every row needs an envelope with its session token");
        tokens.insert(row["envelope"]["session_token"].get<std::string>());
    }
    if (tokens.size() > 1) return refuse(400, "the rows of a batch belong to one session");
    ++batches_;
    batchedRows_ += rows.size();
    nlohmann::json results = nlohmann::json::array();
    httplib::Client upstream("127.0.0.1", upstreamPort_);
    upstream.set_read_timeout(30, 0);
    for (const auto& row : rows) {
        httplib::Headers headers = Forwarded(req.headers);
        headers.emplace("Idempotency-Key", row.value("idempotency_key", ""));
        auto answer = upstream.Post("/trelis/save", headers, row["envelope"].dump(), "application/json");
        // The rows before this one have already been posted, yet the caller gets a single 503
        // without results. A resend therefore covers them too, and their keys have to mark them as
        // repeats.
        if (!answer || answer->status >= 500) {
            res.status = 503;
            res.set_content(R"({"success": false, "code": "unavailable", "message": "storage failed"})",
                            "application/json; charset=utf-8");
            return;
        }
        auto result = nlohmann::json::parse(answer->body, nullptr, false);
        // An answer that is no JSON object is wrapped, so that results[i] still belongs to
        // rows[i]. A row answered with 4xx is recorded the same way and does not stop the loop.
        if (!result.is_object()) result = nlohmann::json{{"success", false}, {"message", answer->body}};
        result["status"] = answer->status;
        results.push_back(std::move(result));
    }
    res.set_content(nlohmann::json{{"success", true}, {"results", results}}.dump(),
                    "application/json; charset=utf-8");
}

}  // namespace velmora_tests
