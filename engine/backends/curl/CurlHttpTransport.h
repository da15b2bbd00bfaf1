#pragma once
// Desktop HTTP transport on libcurl's multi interface.
//  - Start(): adds an easy handle (reused from a pool) to the multi handle; nothing blocks.
//  - Start() also sends what it can at once: a request leaves when it is made.
//  - Poll(): non-blocking curl_multi_perform, then hands finished answers back; answers to
//    requests started by those answers are read in the same poll when they are already there.
//  - Connections are kept alive and reused between requests; TLS peers are verified.
#include <memory>

#include "engine/net/Http.h"

namespace engine {

class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void Start(HttpRequest request, std::function<void(HttpResponse)> done) override;
    void Poll() override;
    std::size_t InFlight() const override;
    void Wait(double seconds) override;

    // Polls until every request has ended or `seconds` of wall time passed (tools and tests
    // that have no frame loop; never call it from the game's frame).
    void Drain(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
