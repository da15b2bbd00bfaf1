#pragma once
// The server's HTTP front end: one event-loop thread (epoll, non-blocking sockets) that accepts
// connections and reads each request whole, and a bounded pool of workers that only ever run
// complete requests. A slow or idle client therefore costs a socket and a buffer, never a worker:
//
//  - a request's head and body must arrive within requestDeadline of its first byte, however they
//    are trickled (408, then the connection closes);
//  - an idle keep-alive connection waits in epoll for at most idleTimeout, holding no thread;
//  - connections are capped per client address and in all; one over a cap is answered 503 and
//    closed at once;
//  - heads and bodies are size-capped, and conflicting lengths and chunked bodies are refused
//    (HttpRequestReader) before any handler runs;
//  - answers are never compressed.
// The listening socket is bound without SO_REUSEPORT, so a second server on a busy port fails to
// start instead of sharing the port's connections.
#include "platform_server/HttpRequest.h"
#include "platform_server/HttpRequestReader.h"
#include "platform_server/HttpResponse.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sockaddr;

namespace platform_server {

class HttpFrontEnd {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        int backlog = 1024;
        std::size_t workers = 0;  // 0: one per core but one, at least two
        std::size_t maxQueuedRequests = 1024;
        std::size_t maxConnections = 4096;
        std::size_t maxConnectionsPerAddress = 64;
        std::chrono::milliseconds requestDeadline{10000};
        std::chrono::milliseconds idleTimeout{5000};
        std::chrono::milliseconds writeDeadline{60000};
        HttpRequestReader::Limits limits;
    };
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // The answer to a request refused before it reached the handler (malformed, too large, late,
    // over a cap): `status`, `code` and `message` as the server's JSON wants them.
    using RefusalAnswer =
        std::function<HttpResponse(int status, const std::string& code, const std::string& message)>;
    using Logger = std::function<void(const HttpRequest&, const HttpResponse&)>;

    HttpFrontEnd(Options options, Handler handler, RefusalAnswer refusalAnswer, Logger logger = {});
    ~HttpFrontEnd();
    HttpFrontEnd(const HttpFrontEnd&) = delete;
    HttpFrontEnd& operator=(const HttpFrontEnd&) = delete;

    // Binds and listens; returns the port. Throws std::runtime_error naming host:port (and that it
    // is in use, when it is).
    int Bind();
    // Whether the bound address is a loopback address. Bind() first.
    bool BoundToLoopback() const;
    // Serves until Stop(); the requests in flight are answered first (for up to 10 s).
    void Run();
    // From any thread.
    void Stop();
    bool Running() const { return running; }
    std::size_t Workers() const;

private:
    struct Connection;
    struct Completion {
        std::uint64_t id = 0;
        HttpRequest request;
        HttpResponse response;
        // Set when the worker already wrote (part of) the answer: the bytes and how many went out.
        bool prepared = false;
        bool keepAlive = false;
        std::string out;
        std::size_t sent = 0;
    };

    void Accept();
    void OnReadable(Connection& connection);
    void OnWritable(Connection& connection);
    void Advance(Connection& connection);  // reads what is buffered and moves the state on
    void Dispatch(Connection& connection, HttpRequest request);
    void StartWriting(Connection& connection, const HttpRequest& request, HttpResponse response,
                      Completion* written = nullptr);
    bool KeepsAlive(const HttpRequest& request, const HttpResponse& response) const;
    int KeepAliveSeconds() const;
    void Refuse(Connection& connection, int status, const std::string& code, const std::string& message);
    void FinishWrite(Connection& connection);
    void Close(Connection& connection);
    void Reap();
    void DrainCompletions();
    void Sweep();
    void Watch(Connection& connection, std::uint32_t events);

    Options options;
    Handler handler;
    RefusalAnswer refusalAnswer;
    Logger logger;

    int listener = -1;
    int epoll = -1;
    int wakeup = -1;  // eventfd: Stop() and finished work
    std::atomic<bool> stopping{false};
    std::atomic<bool> running{false};

    struct State;
    std::unique_ptr<State> state;

    std::mutex completionMutex;
    std::vector<Completion> completions;
};

}  // namespace platform_server
