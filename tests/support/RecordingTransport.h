#pragma once
// An HTTP transport for tests: forwards to the real (libcurl) transport and keeps a copy of every
// request, in the order they were made.
//
//     auto transport = std::make_shared<test_support::RecordingTransport>();
//     engine::Http::SetTransport(transport);
//     ... transport->requests.back().url ...
#include <functional>
#include <vector>

#include "engine/backends/curl/CurlHttpTransport.h"
#include "engine/net/Http.h"

namespace test_support {

class RecordingTransport : public engine::HttpTransport {
public:
    void Start(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) override {
        requests.push_back(request);
        inner.Start(std::move(request), std::move(done));
    }
    void Poll() override { inner.Poll(); }
    std::size_t InFlight() const override { return inner.InFlight(); }

    std::vector<engine::HttpRequest> requests;

private:
    engine::CurlHttpTransport inner;
};

}  // namespace test_support
