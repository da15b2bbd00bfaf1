/*
 * Runs HTTP requests on one libcurl multi handle without blocking the caller. Start builds a
 * heap-allocated Transfer, points libcurl's callbacks at it, files it in the active map under its
 * easy handle and sends what it can. Poll drives the multi handle and passes completed handles to
 * Finish, which fills in the status or error, puts the handle on the idle list and calls the
 * request's done. The map owns the Transfers, while easy handles move between active and idle
 * until the destructor cleans both up.
 */
#include "engine/backends/curl/CurlHttpTransport.h"

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

// Lives on the heap so that its address stays the same when the owning pointer moves into the
// active map. libcurl holds raw pointers to it (the callbacks' user data) and to request.body, so
// it has to outlive the transfer.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpResponse response;
    std::function<void(HttpResponse)> done;
};

// libcurl calls this once per chunk, so the body is built by appending. Returning a count other
// than size * count would make libcurl abort the transfer with a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    // A line without a colon, such as "HTTP/1.1 200 OK" or the blank line that ends the headers,
    // is skipped. The split is at the first colon, so "Host: a:80" gives "Host" and "a:80".
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        auto trim = [](std::string s) {
            auto b = s.find_first_not_of(" \t\r\n");
            auto e = s.find_last_not_of(" \t\r\n");
            return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
        };
        static_cast<Transfer*>(user)->response.headers.emplace_back(trim(line.substr(0, colon)),
                                                                    trim(line.substr(colon + 1)));
    }
    return size * count;
}

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

struct CurlHttpTransport::Impl {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    std::vector<CURL*> idle;

    CURL* TakeEasy() {
        if (!idle.empty()) {
            CURL* e = idle.back();
            idle.pop_back();
            // Reset drops the previous request's options, among them pointers into a Transfer that
            // has been freed.
            curl_easy_reset(e);
            return e;
        }
        return curl_easy_init();
    }

    void Finish(CURL* easy, CURLcode code) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        // Ownership leaves the map before done runs, so InFlight no longer counts this request and
        // a Start made from inside done can reuse its handle.
        auto transfer = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, easy);
        // An HTTP error such as 404 still arrives here as CURLE_OK with its status; networkError
        // marks transfers that did not complete.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            transfer->response.status = status;
        } else {
            transfer->response.networkError = true;
            transfer->response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            transfer->response.error = curl_easy_strerror(code);
            transfer->response.status = 0;
        }
        if (transfer->headerList) curl_slist_free_all(transfer->headerList);
        idle.push_back(easy);
        auto done = std::move(transfer->done);
        auto response = std::move(transfer->response);
        transfer.reset();
        if (done) done(std::move(response));
    }
};

CurlHttpTransport::CurlHttpTransport() : impl_(std::make_unique<Impl>()) {
    // The function-local static initialises libcurl once per process, before the first multi
    // handle is made, however many transports there are.
    static GlobalInit init;
    impl_->multi = curl_multi_init();
}

CurlHttpTransport::~CurlHttpTransport() {
    // Requests still in flight are dropped without calling done. An easy handle leaves the multi
    // handle before it is cleaned up, and the multi handle goes last.
    for (auto& [easy, transfer] : impl_->active) {
        curl_multi_remove_handle(impl_->multi, easy);
        if (transfer->headerList) curl_slist_free_all(transfer->headerList);
        curl_easy_cleanup(easy);
    }
    for (CURL* e : impl_->idle) curl_easy_cleanup(e);
    curl_multi_cleanup(impl_->multi);
}

void CurlHttpTransport::Start(HttpRequest request, std::function<void(HttpResponse)> done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    CURL* easy = impl_->TakeEasy();
    transfer->easy = easy;
    auto& r = transfer->request;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Cut to whole milliseconds: 2.5 s gives 2500. Connecting gets at most 10 s of that, so with a
    // 30 s timeout a host that does not respond fails after 10 s.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(r.timeoutSeconds, 10.0) * 1000.0));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (r.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
        // libcurl does not copy POSTFIELDS but reads r.body while sending, which is why the
        // Transfer keeps the request. The explicit size lets a body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
    } else if (r.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (!r.body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        }
    }
    // No "Expect: 100-continue" round trip for small bodies.
    transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    for (auto& [key, value] : r.headers)
        transfer->headerList = curl_slist_append(transfer->headerList, (key + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    impl_->active.emplace(easy, std::move(transfer));
    CURLMcode added = curl_multi_add_handle(impl_->multi, easy);
    if (added != CURLM_OK) {
        impl_->Finish(easy, CURLE_FAILED_INIT);
        return;
    }
    // The request leaves now, not at the next frame's poll. Its end is still only reported from
    // Poll, so `done` never runs inside the caller's Start.
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
}

void CurlHttpTransport::Poll() {
    // An answer handed back may start the next request at once (it leaves in Start); whatever
    // has arrived meanwhile is read in this same poll. Bounded: a poll never waits.
    constexpr int kRounds = 8;
    // A round that finished something may have started follow-up requests, so another round runs,
    // up to 8; a round in which nothing finished ends the poll.
    for (int round = 0; round < kRounds && !impl_->active.empty(); ++round) {
        int running = 0;
        curl_multi_perform(impl_->multi, &running);
        int left = 0;
        bool finished = false;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are passed by value, because msg stops being valid once Finish
            // removes the handle.
            impl_->Finish(msg->easy_handle, msg->data.result);
            finished = true;
        }
        if (!finished) break;
    }
}

void CurlHttpTransport::Wait(double seconds) {
    if (impl_->active.empty() || seconds <= 0.0) return;
    int fds = 0;
    // Returns early when a socket has activity; the data itself is read by the next Poll. The time
    // is cut to whole milliseconds, so 1/60 s waits 16 ms at most.
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(seconds * 1000.0), &fds);
}

std::size_t CurlHttpTransport::InFlight() const {
    return impl_->active.size();
}

void CurlHttpTransport::Drain(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A pass sleeps for at most 10 ms before polling, so the deadline can be overrun by about one
    // pass. Requests that have not ended by then stay active.
    while (!impl_->active.empty() && std::chrono::steady_clock::now() < end) {
        int fds = 0;
        curl_multi_poll(impl_->multi, nullptr, 0, 10, &fds);
        Poll();
    }
}

}  // namespace engine
