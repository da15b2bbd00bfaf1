#pragma once
// The engine's HTTP client: requests go out through the transport a backend installs (libcurl's
// multi interface on the desktop, fetch in the browser) and come back as Tasks that resume on the
// main thread. Nothing here blocks or starts a thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    double timeoutSeconds = 30.0;
    // Left out of an input trace's request numbering: the upload of the trace itself, which
    // the recorded run and its replay would otherwise number differently.
    bool untraced = false;
};

struct HttpResponse {
    // 0 when no answer arrived (see networkError).
    long status = 0;
    std::string body;
    HttpHeaders headers;
    // True when the request never got an answer: refused, dropped, timed out, bad certificate.
    bool networkError = false;
    bool timedOut = false;
    std::string error;

    bool IsSuccessStatus() const { return status >= 200 && status < 300; }
    // First header with this name, case-insensitive; empty when absent.
    std::string Header(const std::string& name) const;
};

// What a backend implements: start a request, report its end through `done` (called on the main
// thread, from Poll or later), and make progress once per frame in Poll.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual void Start(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
    virtual void Poll() = 0;
    virtual std::size_t InFlight() const = 0;
    // Blocks for at most `seconds` until something arrives for a request in flight (a backend
    // whose frames only wait for answers calls it instead of spinning; never game code). The
    // default returns at once.
    virtual void Wait(double seconds) { (void)seconds; }
};

class Http {
public:
    // Sends a request through the installed transport. Without one the answer is a network error.
    static Task<HttpResponse> Send(HttpRequest request);

    // Installs the transport and polls it once per frame from the frame loop's Input phase.
    static void SetTransport(std::shared_ptr<HttpTransport> transport);
    static HttpTransport* GetTransport();
    // The installed transport itself, for a decorator that wraps it.
    static std::shared_ptr<HttpTransport> GetTransportShared();

    // Form encoding of key/value pairs (application/x-www-form-urlencoded).
    static std::string UrlEncode(const std::string& text);
    static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace engine
