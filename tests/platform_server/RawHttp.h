#pragma once
// Requests written byte for byte over a plain socket, for what no HTTP client would send: a
// request as it is given, a connection that trickles, one that stays open and idle.
#include <chrono>
#include <map>
#include <string>

namespace platform_server_test {

struct RawReply {
    int status = 0;                              // 0: no answer (closed, or nothing within the wait)
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    bool Has(const std::string& name) const { return headers.count(name) > 0; }
    std::string Header(const std::string& name) const;
};

// A connected loopback socket (blocking); throws std::runtime_error when it cannot connect.
int ConnectLoopback(int port);
// Reads one answer (head and Content-Length body) from `fd`, waiting at most `wait` in all.
RawReply ReadReply(int fd, std::chrono::milliseconds wait = std::chrono::seconds(10));
// Connects, writes `request`, reads one answer and closes.
RawReply RawExchange(int port, const std::string& request,
                     std::chrono::milliseconds wait = std::chrono::seconds(10));

}  // namespace platform_server_test
