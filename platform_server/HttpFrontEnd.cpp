#include "platform_server/HttpFrontEnd.h"

#include "platform_server/ServerConfig.h"
#include "platform_server/WorkerPool.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace platform_server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr auto kStopGrace = std::chrono::seconds(10);

std::string AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}

std::string HostPort(const std::string& host, int port) {
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

struct HttpFrontEnd::Connection {
    enum class Phase { Reading, Processing, Writing, Draining, Closed };

    int fd = -1;
    std::uint64_t id = 0;
    std::string peer;
    HttpRequestReader reader;
    Phase phase = Phase::Reading;
    bool requestStarted = false;
    Clock::time_point since;  // start of the phase (or of the request, once its first byte came)
    std::string out;
    std::size_t outSent = 0;
    int file = -1;
    std::uint64_t fileOffset = 0;
    std::uint64_t fileLeft = 0;
    bool keepAlive = false;

    explicit Connection(HttpRequestReader::Limits limits) : reader(limits) {}
};

struct HttpFrontEnd::State {
    std::unique_ptr<WorkerPool> pool;
    std::unordered_map<int, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::uint64_t, int> byId;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::vector<int> doomed;  // closed connections, freed at the end of the loop's turn
    std::uint64_t nextId = 1;
    Clock::time_point lastSweep;
    sockaddr_storage bound{};
};

HttpFrontEnd::HttpFrontEnd(Options chosen, Handler handle, RefusalAnswer refuse, Logger log)
    : options(std::move(chosen)),
      handler(std::move(handle)),
      refusalAnswer(std::move(refuse)),
      logger(std::move(log)),
      state(std::make_unique<State>()) {
    if (options.workers == 0)
        options.workers = std::max<std::size_t>(
            2, std::thread::hardware_concurrency() > 1 ? std::thread::hardware_concurrency() - 1 : 1);
}

HttpFrontEnd::~HttpFrontEnd() {
    Stop();
    for (auto& [fd, connection] : state->connections) {
        if (connection->file >= 0) close(connection->file);
        close(fd);
    }
    if (state->pool) state->pool->Stop();
    if (listener >= 0) close(listener);
    if (epoll >= 0) close(epoll);
    if (wakeup >= 0) close(wakeup);
}

std::size_t HttpFrontEnd::Workers() const {
    return options.workers;
}

int HttpFrontEnd::Bind() {
    if (listener >= 0) {
        const sockaddr_storage& bound = state->bound;
        return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                                 : reinterpret_cast<const sockaddr_in&>(bound).sin_port);
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string where = HostPort(options.host, options.port);
    if (const int error =
            getaddrinfo(options.host.c_str(), std::to_string(options.port).c_str(), &hints, &found);
        error != 0 || !found)
        throw std::runtime_error("cannot listen on " + where + ": " + gai_strerror(error));
    int lastError = 0;
    for (const addrinfo* entry = found; entry && listener < 0; entry = entry->ai_next) {
        const int fd =
            socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, entry->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        // SO_REUSEADDR only lets a restart bind over connections still in TIME_WAIT; unlike
        // SO_REUSEPORT it never lets two servers listen on one port.
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, entry->ai_addr, entry->ai_addrlen) != 0 || listen(fd, options.backlog) != 0) {
            lastError = errno;
            close(fd);
            continue;
        }
        listener = fd;
    }
    freeaddrinfo(found);
    if (listener < 0) {
        if (lastError == EADDRINUSE)
            throw std::runtime_error("cannot listen on " + where +
                                     ": the address is already in use (is another server running there?)");
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(lastError));
    }
    socklen_t length = sizeof state->bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&state->bound), &length);

    epoll = epoll_create1(EPOLL_CLOEXEC);
    wakeup = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll < 0 || wakeup < 0)
        throw std::runtime_error("cannot set up the event loop: " + std::string(std::strerror(errno)));
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &event);
    event.data.fd = wakeup;
    epoll_ctl(epoll, EPOLL_CTL_ADD, wakeup, &event);
    return Bind();
}

bool HttpFrontEnd::BoundToLoopback() const {
    return ServerConfig::IsLoopbackAddress(reinterpret_cast<const sockaddr*>(&state->bound));
}

void HttpFrontEnd::Stop() {
    stopping = true;
    if (wakeup >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeup, &one, sizeof one);
    }
}

void HttpFrontEnd::Watch(Connection& connection, std::uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.fd = connection.fd;
    epoll_ctl(epoll, EPOLL_CTL_MOD, connection.fd, &event);
}

void HttpFrontEnd::Run() {
    Bind();
    if (stopping) return;
    state->pool = std::make_unique<WorkerPool>(options.workers, options.maxQueuedRequests);
    running = true;
    bool closedListener = false;
    Clock::time_point stopDeadline{};
    std::vector<epoll_event> events(256);
    while (true) {
        if (stopping && !closedListener) {
            // No new connections; what is waiting for a request goes, what is being answered stays.
            epoll_ctl(epoll, EPOLL_CTL_DEL, listener, nullptr);
            close(listener);
            listener = -1;
            closedListener = true;
            stopDeadline = Clock::now() + kStopGrace;
            std::vector<Connection*> idle;
            for (auto& [fd, connection] : state->connections)
                if (connection->phase == Connection::Phase::Reading ||
                    connection->phase == Connection::Phase::Draining)
                    idle.push_back(connection.get());
            for (auto* connection : idle) Close(*connection);
            Reap();
        }
        if (closedListener && (state->connections.empty() || Clock::now() > stopDeadline)) break;

        const int ready = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 100);
        for (int i = 0; i < ready; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
            if (fd == listener) {
                Accept();
                continue;
            }
            if (fd == wakeup) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto got = read(wakeup, &count, sizeof count);
                DrainCompletions();
                continue;
            }
            auto found = state->connections.find(fd);
            if (found == state->connections.end()) continue;
            Connection& connection = *found->second;
            if (connection.phase == Connection::Phase::Writing && (what & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
                OnWritable(connection);
            } else if (connection.phase == Connection::Phase::Reading ||
                       connection.phase == Connection::Phase::Draining) {
                OnReadable(connection);
            }
        }
        if (Clock::now() - state->lastSweep > std::chrono::milliseconds(100)) Sweep();
        Reap();
    }
    running = false;
    // Workers still busy past the grace time finish into the void.
    state->pool->Stop();
    std::vector<Connection*> left;
    for (auto& [fd, connection] : state->connections) left.push_back(connection.get());
    for (auto* connection : left) Close(*connection);
    Reap();
    std::lock_guard lock(completionMutex);
    completions.clear();
}

void HttpFrontEnd::Accept() {
    while (true) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd =
            accept4(listener, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN, or out of descriptors: the rest waits in the backlog
        }
        const std::string peer = AddressText(address);
        auto& fromPeer = state->perAddress[peer];
        if (fromPeer >= options.maxConnectionsPerAddress ||
            state->connections.size() >= options.maxConnections) {
            // Told plainly and closed; the request is never read.
            const bool perAddress = fromPeer >= options.maxConnectionsPerAddress;
            HttpResponse answer = refusalAnswer(
                503, "too_many_connections",
                perAddress ? "too many open connections from this address; close some and try again"
                           : "the server has too many open connections; try again");
            answer.Set("Retry-After", "1");
            const std::string text = answer.Head(false, 0) + answer.body;
            [[maybe_unused]] const auto sent =
                send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            close(fd);
            if (fromPeer == 0) state->perAddress.erase(peer);
            continue;
        }
        ++fromPeer;
        const int on = 1;
        // An answer in memory leaves in one write with its head, but a streamed file and the rest of
        // a partly sent answer follow in further writes; without this those wait for the peer's
        // delayed ACK.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>(options.limits);
        connection->fd = fd;
        connection->id = state->nextId++;
        connection->peer = peer;
        connection->since = Clock::now();
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = fd;
        epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
        state->byId[connection->id] = fd;
        state->connections[fd] = std::move(connection);
    }
}

void HttpFrontEnd::OnReadable(Connection& connection) {
    char buffer[kReadChunk];
    // A bounded amount per turn, so that one fast sender cannot starve the rest.
    for (int turn = 0; turn < 4; ++turn) {
        const auto got = recv(connection.fd, buffer, sizeof buffer, 0);
        if (got == 0) return Close(connection);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == EINTR) continue;
            return Close(connection);
        }
        if (connection.phase == Connection::Phase::Draining) continue;
        if (!connection.requestStarted) {
            connection.requestStarted = true;
            connection.since = Clock::now();  // the request's deadline runs from its first byte
        }
        connection.reader.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
        Advance(connection);
        if (connection.phase != Connection::Phase::Reading) return;
    }
}

void HttpFrontEnd::Advance(Connection& connection) {
    switch (connection.reader.Resume()) {
        case HttpRequestReader::State::NeedMore:
            if (!connection.reader.Started()) connection.requestStarted = false;
            if (connection.reader.WantsContinue()) {
                static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] const auto sent =
                    send(connection.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            return;
        case HttpRequestReader::State::Complete:
            return Dispatch(connection, connection.reader.Take());
        case HttpRequestReader::State::Refused: {
            const auto& refusal = connection.reader.refusal();
            return Refuse(connection, refusal.status, refusal.code, refusal.message);
        }
    }
}

void HttpFrontEnd::Dispatch(Connection& connection, HttpRequest request) {
    request.peer = connection.peer;
    connection.phase = Connection::Phase::Processing;
    connection.requestStarted = false;
    Watch(connection, 0);  // nothing is read while the answer is being made
    const std::uint64_t id = connection.id;
    const int fd = connection.fd;
    auto shared = std::make_shared<HttpRequest>(std::move(request));
    const bool queued = state->pool->Submit([this, id, fd, shared] {
        Completion done;
        done.id = id;
        try {
            done.response = handler(*shared);
        } catch (...) {
            done.response = refusalAnswer(500, "internal_error", "internal server error");
        }
        if (done.response.file.empty()) {
            // An answer in memory goes out from here at once, as far as the socket takes it: one
            // hand-over fewer for each request of a busy keep-alive client. The event loop leaves a
            // connection alone while its answer is being made, and writes whatever is left.
            done.keepAlive = KeepsAlive(*shared, done.response);
            done.out = done.response.Head(done.keepAlive, KeepAliveSeconds());
            if (shared->method != "HEAD") done.out += done.response.body;
            while (done.sent < done.out.size()) {
                const auto sent = send(fd, done.out.data() + done.sent, done.out.size() - done.sent,
                                       MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent <= 0) break;
                done.sent += static_cast<std::size_t>(sent);
            }
            done.prepared = true;
        }
        done.request = std::move(*shared);
        {
            std::lock_guard lock(completionMutex);
            completions.push_back(std::move(done));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeup, &one, sizeof one);
    });
    if (!queued) {
        HttpResponse busy = refusalAnswer(503, "server_busy", "the server is busy; try again");
        busy.Set("Retry-After", "1");
        busy.close = true;
        StartWriting(connection, *shared, std::move(busy));
    }
}

void HttpFrontEnd::DrainCompletions() {
    std::vector<Completion> done;
    {
        std::lock_guard lock(completionMutex);
        done.swap(completions);
    }
    for (auto& completion : done) {
        auto found = state->byId.find(completion.id);
        if (found == state->byId.end()) continue;
        Connection& connection = *state->connections.at(found->second);
        if (connection.phase != Connection::Phase::Processing) continue;
        StartWriting(connection, completion.request, std::move(completion.response), &completion);
    }
}

void HttpFrontEnd::Refuse(Connection& connection, int status, const std::string& code,
                          const std::string& message) {
    HttpResponse answer = refusalAnswer(status, code, message);
    answer.close = true;
    HttpRequest unread;
    unread.peer = connection.peer;
    StartWriting(connection, unread, std::move(answer));
}

void HttpFrontEnd::StartWriting(Connection& connection, const HttpRequest& request, HttpResponse response,
                                Completion* written) {
    if (logger) logger(request, response);
    connection.outSent = 0;
    if (written && written->prepared) {
        connection.keepAlive = written->keepAlive;
        connection.out = std::move(written->out);
        connection.outSent = written->sent;
    } else {
        connection.keepAlive = KeepsAlive(request, response);
        connection.out = response.Head(connection.keepAlive, KeepAliveSeconds());
        const bool head = request.method == "HEAD";
        if (!head && !response.file.empty()) {
            connection.file = open(response.file.c_str(), O_RDONLY | O_CLOEXEC);
            if (connection.file < 0) {
                // Gone since it was found: the length is promised, so the connection must end.
                connection.keepAlive = false;
            } else {
                connection.fileOffset = 0;
                connection.fileLeft = response.fileSize;
            }
        } else if (!head) {
            connection.out += response.body;
        }
    }
    connection.phase = Connection::Phase::Writing;
    connection.since = Clock::now();
    Watch(connection, EPOLLOUT);
    OnWritable(connection);
}

bool HttpFrontEnd::KeepsAlive(const HttpRequest& request, const HttpResponse& response) const {
    return !response.close && !request.method.empty() && request.KeepAlive() && !stopping;
}

int HttpFrontEnd::KeepAliveSeconds() const {
    return std::max(
        1, static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(options.idleTimeout).count()));
}

void HttpFrontEnd::OnWritable(Connection& connection) {
    while (true) {
        if (connection.outSent == connection.out.size() && connection.file >= 0 && connection.fileLeft > 0) {
            connection.out.resize(
                static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk, connection.fileLeft)));
            const auto got = pread(connection.file, connection.out.data(), connection.out.size(),
                                   static_cast<off_t>(connection.fileOffset));
            if (got <= 0) return Close(connection);
            connection.out.resize(static_cast<std::size_t>(got));
            connection.outSent = 0;
            connection.fileOffset += static_cast<std::uint64_t>(got);
            connection.fileLeft -= static_cast<std::uint64_t>(got);
        }
        if (connection.outSent == connection.out.size()) return FinishWrite(connection);
        const auto sent = send(connection.fd, connection.out.data() + connection.outSent,
                               connection.out.size() - connection.outSent, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == EINTR) continue;
            return Close(connection);
        }
        connection.outSent += static_cast<std::size_t>(sent);
    }
}

void HttpFrontEnd::FinishWrite(Connection& connection) {
    if (connection.file >= 0) {
        close(connection.file);
        connection.file = -1;
    }
    connection.out.clear();
    connection.outSent = 0;
    if (!connection.keepAlive) {
        // The client may still be sending what was refused; closing with unread bytes would reset
        // the connection and lose the answer, so read and drop them for a moment first.
        shutdown(connection.fd, SHUT_WR);
        connection.phase = Connection::Phase::Draining;
        connection.since = Clock::now();
        Watch(connection, EPOLLIN | EPOLLRDHUP);
        return;
    }
    connection.phase = Connection::Phase::Reading;
    connection.since = Clock::now();
    connection.requestStarted = false;
    Watch(connection, EPOLLIN | EPOLLRDHUP);
    // A request sent right behind the last one is already buffered.
    if (connection.reader.Started()) connection.requestStarted = true;
    Advance(connection);
}

void HttpFrontEnd::Close(Connection& connection) {
    // The object stays until Reap(), so callers up the stack may still look at it; its descriptor
    // stays open until then too, so that no new connection reuses the number meanwhile.
    if (connection.phase == Connection::Phase::Closed) return;
    connection.phase = Connection::Phase::Closed;
    epoll_ctl(epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    state->byId.erase(connection.id);
    state->doomed.push_back(connection.fd);
}

void HttpFrontEnd::Reap() {
    for (const int fd : state->doomed) {
        auto found = state->connections.find(fd);
        if (found == state->connections.end()) continue;
        Connection& connection = *found->second;
        if (connection.file >= 0) close(connection.file);
        close(fd);
        if (auto count = state->perAddress.find(connection.peer);
            count != state->perAddress.end() && --count->second == 0)
            state->perAddress.erase(count);
        state->connections.erase(found);
    }
    state->doomed.clear();
}

void HttpFrontEnd::Sweep() {
    const auto now = Clock::now();
    state->lastSweep = now;
    std::vector<Connection*> late;
    std::vector<Connection*> idle;
    for (auto& [fd, connection] : state->connections) {
        if (connection->phase == Connection::Phase::Closed) continue;
        const auto age = now - connection->since;
        switch (connection->phase) {
            case Connection::Phase::Reading:
                if (connection->requestStarted && age > options.requestDeadline)
                    late.push_back(connection.get());
                else if (!connection->requestStarted && age > options.idleTimeout)
                    idle.push_back(connection.get());
                break;
            case Connection::Phase::Writing:
                if (age > options.writeDeadline) idle.push_back(connection.get());
                break;
            case Connection::Phase::Draining:
                if (age > kDrainTime) idle.push_back(connection.get());
                break;
            case Connection::Phase::Processing:
            case Connection::Phase::Closed:
                break;
        }
    }
    for (auto* connection : idle) Close(*connection);
    for (auto* connection : late)
        Refuse(*connection, 408, "request_timeout",
               "the request did not arrive within " +
                   std::to_string(
                       std::chrono::duration_cast<std::chrono::seconds>(options.requestDeadline).count()) +
                   " s");
}

}  // namespace platform_server
