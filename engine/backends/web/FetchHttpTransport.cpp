/*
 * Carries HTTP requests to the page's fetch and brings the answers back under integer ids. Start
 * files the callback in pending_ and the transport in Owners(), then calls the page. The exported
 * velmora_web_fetch_done finds the transport by id, builds the response and passes it to Deliver,
 * which queues it in arrived_. Poll later empties that queue and runs the callbacks. An id stays
 * in both maps until Poll hands its answer over or the destructor aborts it.
 */
#include "engine/backends/web/FetchHttpTransport.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/backends/web/WebJs.h"
#include "engine/platform/Log.h"
#include "nlohmann/json.hpp"

namespace engine {
namespace {

// Answers arrive with a request id; the transports alive map ids to themselves.
std::map<int, FetchHttpTransport*>& Owners() {
    static std::map<int, FetchHttpTransport*> owners;
    return owners;
}

// Ids run from 1 upwards. The reset comes before the increment so that the signed counter cannot
// overflow: after the largest int the next id is 1.
int NextId() {
    static int id = 0;
    if (id == std::numeric_limits<int>::max()) id = 0;
    return ++id;
}

bool HasHeader(const HttpHeaders& headers, const std::string& name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
        return h.first.size() == name.size() &&
               std::equal(h.first.begin(), h.first.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

// The negated test also sends NaN to 0, along with zero and negative times. Rounding up keeps a
// tiny time-out from becoming 0: 0.0004 s is 0.4 ms and gives 1. Huge values are capped, because
// casting them to int would be undefined.
int TimeoutMs(double seconds) {
    if (!(seconds > 0.0)) return 0;
    double ms = std::ceil(seconds * 1000.0);
    return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

}  // namespace

FetchHttpTransport::FetchHttpTransport() = default;

FetchHttpTransport::~FetchHttpTransport() {
    for (auto& [id, done] : pending_) {
        velmora_fetch_abort(id);
        Owners().erase(id);
    }
}

void FetchHttpTransport::Start(HttpRequest request, std::function<void(HttpResponse)> done) {
    int id = NextId();
    // Both maps are filled before velmora_fetch_start, since an answer given inside that call is
    // looked up in them.
    pending_[id] = std::move(done);
    Owners()[id] = this;
    if (!request.body.empty() && !HasHeader(request.headers, "Content-Type"))
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    // An array of [name, value] pairs keeps the order and repeated names, which a JSON object
    // would not. When dumped, invalid UTF-8 is replaced instead of throwing.
    nlohmann::json headers = nlohmann::json::array();
    for (auto& [name, value] : request.headers) headers.push_back({name, value});
    std::string method = request.method.empty() ? "GET" : request.method;
    // The page may answer at once (a refused header): Deliver then queues it for Poll like any other.
    velmora_fetch_start(id, method.c_str(), request.url.c_str(),
                        headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
                        reinterpret_cast<const std::uint8_t*>(request.body.data()),
                        static_cast<int>(request.body.size()), TimeoutMs(request.timeoutSeconds));
}

void FetchHttpTransport::Deliver(int id, HttpResponse response) {
    if (pending_.count(id)) arrived_.emplace_back(id, std::move(response));
}

void FetchHttpTransport::Poll() {
    // Answers that arrive while callbacks run wait for the next frame.
    auto ready = std::move(arrived_);
    arrived_.clear();
    for (auto& [id, response] : ready) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        // The entry leaves both maps before the callback runs, so InFlight() no longer counts it
        // there and a second answer queued under this id is skipped.
        auto done = std::move(it->second);
        pending_.erase(it);
        Owners().erase(id);
        if (done) done(std::move(response));
    }
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_fetch_done(int id, int status, const char* headersJson,
                                                            const char* body, int bodyLength, int errorKind,
                                                            const char* message) {
    auto& owners = engine::Owners();
    auto it = owners.find(id);
    if (it == owners.end()) return;
    engine::HttpResponse response;
    response.status = status;
    // The explicit length keeps zero bytes in the body; a negative length counts as 0.
    response.body.assign(body, static_cast<std::size_t>(std::max(bodyLength, 0)));
    // Kind 2 sets both networkError and timedOut; any other nonzero kind sets networkError alone.
    // Either way the status becomes 0.
    response.networkError = errorKind != 0;
    response.timedOut = errorKind == 2;
    response.error = message ? message : "";
    if (response.networkError) response.status = 0;
    // Unreadable headers cost only the headers: status and body are still delivered. Entries that
    // are not pairs of strings are skipped.
    try {
        auto headers = nlohmann::json::parse(headersJson ? headersJson : "[]");
        for (auto& pair : headers)
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                response.headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("FetchHttpTransport: unreadable answer headers: ") + e.what());
    }
    it->second->Deliver(id, std::move(response));
}
