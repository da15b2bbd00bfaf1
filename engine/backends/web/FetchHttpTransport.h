#pragma once
// Browser HTTP transport on fetch.
//  - Start(): hands method, address, headers and body to fetch at once; a time-out aborts the
//    request through an AbortController.
//  - The page delivers answers between frames; they wait here and Poll() hands them to their
//    callers in the frame loop's Input phase, as the desktop transport does.
//  - Requests go to the page's own origin with its cookies; other origins need CORS answers.
//  - A request body without a Content-Type header is sent as a form
//    (application/x-www-form-urlencoded), as libcurl does on the desktop.
#include <deque>
#include <functional>
#include <map>

#include "engine/net/Http.h"

namespace engine {

class FetchHttpTransport : public HttpTransport {
public:
    FetchHttpTransport();
    // Aborts what is still in flight; its callers hear nothing more.
    ~FetchHttpTransport() override;
    FetchHttpTransport(const FetchHttpTransport&) = delete;
    FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

    void Start(HttpRequest request, std::function<void(HttpResponse)> done) override;
    void Poll() override;
    // Started and not yet handed back (answers waiting for Poll count).
    std::size_t InFlight() const override { return pending_.size(); }

    // What the page calls when fetch ends (from the exported callback).
    void Deliver(int id, HttpResponse response);

private:
    std::map<int, std::function<void(HttpResponse)>> pending_;
    std::deque<std::pair<int, HttpResponse>> arrived_;
};

}  // namespace engine
