/*
 * Each request reaches Relay on one of httplib's own threads. Relay repeats it to the target
 * through a client, lets Record pull token values out of both bodies, and then hands the target's
 * answer back. The sets and the counter are shared between those threads and the test's, so one
 * mutex guards them.
 */
#include "tests/e2e_secrets/RecordingRelay.h"

#include <regex>
#include <stdexcept>

namespace e2e_secrets {

namespace {

// A member or form field whose name ends in "token" ("token", "session_token", "anon_token",
// "sessionToken", ...), with a value long enough to be one.
const std::regex kJsonToken(R"re("[A-Za-z_]*[Tt]oken"\s*:\s*"([^"\\]{8,})")re");
// In `id=7&session_token=abcdefgh` group 1 is `abcdefgh`; the value is kept as sent, with percent
// escapes undecoded.
const std::regex kFormToken(R"re((?:^|&)[A-Za-z_]*[Tt]oken=([^&]{8,}))re");

}  // namespace

RecordingRelay::RecordingRelay(std::string targetHost, int targetPort)
    : targetHost(std::move(targetHost)), targetPort(targetPort) {
    const auto relay = [this](const httplib::Request& request, httplib::Response& response) {
        Relay(request, response);
    };
    server.Get(".*", relay);
    server.Post(".*", relay);
    server.Put(".*", relay);
    server.Delete(".*", relay);
    server.Options(".*", relay);
    // Bound here rather than on the thread, so BaseUrl is valid as soon as the constructor
    // returns.
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("the relay cannot listen on loopback");
    thread = std::thread([this] { server.listen_after_bind(); });
}

RecordingRelay::~RecordingRelay() {
    // stop() makes listen_after_bind return, so it must come before join, which would otherwise
    // wait forever.
    server.stop();
    if (thread.joinable()) thread.join();
}

std::string RecordingRelay::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

// The caller must hold the mutex.
void RecordingRelay::Record(const std::string& text) {
    for (const std::regex* pattern : {&kJsonToken, &kFormToken})
        for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
            tokens.insert((*it)[1].str());
}

void RecordingRelay::Relay(const httplib::Request& request, httplib::Response& response) {
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers) {
        // The relay's client sets these itself, and it cannot take a 100 Continue.
        if (name == "Host" || name == "Content-Length" || name == "Content-Type" || name == "Connection" ||
            name == "Expect" || name == "Accept-Encoding")
            continue;
        headers.emplace(name, value);
    }
    httplib::Client client(targetHost, targetPort);
    client.set_read_timeout(30, 0);
    const std::string contentType = request.get_header_value("Content-Type");
    httplib::Result result =
        request.method == "GET" ? client.Get(request.target.c_str(), headers)
        : request.method == "POST"
            ? client.Post(request.target.c_str(), headers, request.body, contentType.c_str())
        : request.method == "PUT"
            ? client.Put(request.target.c_str(), headers, request.body, contentType.c_str())
        : request.method == "DELETE"
            ? client.Delete(request.target.c_str(), headers, request.body, contentType.c_str())
            : client.Options(request.target.c_str(), headers);
    {
        // Taken only after the target has answered, so a slow exchange doesn't hold up the others.
        // Recording still precedes the reply: once the client has a token, Tokens() has it too.
        std::lock_guard lock(mutex);
        ++exchanges;
        if (request.has_header("api-key")) apiKeys.insert(request.get_header_value("api-key"));
        Record(request.body);
        if (result) Record(result->body);
    }
    // No answer at all, such as a refused connection or a timeout. An error status from the target
    // is a result and passes through below.
    if (!result) {
        response.status = 502;
        return;
    }
    response.status = result->status;
    for (const auto& [name, value] : result->headers) {
        // These describe the target's connection and framing; httplib frames the body anew for
        // this one.
        if (name == "Content-Length" || name == "Transfer-Encoding" || name == "Connection") continue;
        response.set_header(name, value);
    }
    response.body = result->body;
}

std::set<std::string> RecordingRelay::Tokens() const {
    std::lock_guard lock(mutex);
    return tokens;
}

std::set<std::string> RecordingRelay::ApiKeysSent() const {
    std::lock_guard lock(mutex);
    return apiKeys;
}

int RecordingRelay::Exchanges() const {
    std::lock_guard lock(mutex);
    return exchanges;
}

}  // namespace e2e_secrets
