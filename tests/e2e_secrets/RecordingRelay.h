#pragma once
// An HTTP relay on a free loopback port that forwards every request to the platform server and
// keeps what went through: the values of every token-named member or field in request and answer
// bodies, and the api-key headers the client sent. The game is pointed at the relay, so the test
// learns the plain session tokens the server issued (the server stores only their digests).
#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace e2e_secrets {

class RecordingRelay {
public:
    RecordingRelay(std::string targetHost, int targetPort);
    ~RecordingRelay();
    RecordingRelay(const RecordingRelay&) = delete;
    RecordingRelay& operator=(const RecordingRelay&) = delete;

    std::string BaseUrl() const;  // "http://127.0.0.1:PORT"

    std::set<std::string> Tokens() const;
    std::set<std::string> ApiKeysSent() const;
    int Exchanges() const;

private:
    void Relay(const httplib::Request& request, httplib::Response& response);
    void Record(const std::string& text);

    std::string targetHost;
    int targetPort;
    httplib::Server server;
    int port = -1;
    std::thread thread;
    mutable std::mutex mutex;
    std::set<std::string> tokens;
    std::set<std::string> apiKeys;
    int exchanges = 0;
};

}  // namespace e2e_secrets
