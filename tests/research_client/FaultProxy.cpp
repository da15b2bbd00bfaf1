/*
 * Accepts loopback connections on one thread and serves each on a thread of its own, which reads
 * whole HTTP messages, asks the policy for a fault and then answers, forwards or closes. Every
 * forwarded request opens a new upstream connection, so a changed port counts from the next one.
 * One mutex guards the policy, the counts and the client list; the stop flag, upstream port and
 * request number are atomic. Shutdown stops the acceptor before it wakes and joins the serving
 * threads.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace velmora_tests {

namespace {

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed peer into an error return; otherwise SIGPIPE could end the whole test process.
bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char may hold.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reads one HTTP message (headers and a Content-Length body) from `fd`; `buffer` keeps what was
// read past it. False when the peer closed or the stop flag rose.
bool ReadMessage(int fd, std::string& buffer, std::string& message, const std::atomic<bool>* stopping) {
    std::size_t headerEnd;
    char chunk[16384];
    // Polls in steps of 100 ms so that a raised stop flag is noticed soon. Without a flag it waits
    // until data comes or the peer closes.
    auto readMore = [&]() {
        while (true) {
            if (stopping && *stopping) return false;
            pollfd p{fd, POLLIN, 0};
            int ready = ::poll(&p, 1, 100);
            if (ready < 0) return false;
            if (ready == 0) continue;
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
    };
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos)
        if (!readMore()) return false;
    const std::string headers = Lower(buffer.substr(0, headerEnd));
    std::size_t length = 0;
    // The leading line break ties the match to the start of a header line; with it the text is 17
    // characters long. Without the header the body counts as empty.
    if (auto at = headers.find("\r\ncontent-length:"); at != std::string::npos)
        length = std::stoul(headers.substr(at + 17));
    const std::size_t total = headerEnd + 4 + length;
    while (buffer.size() < total)
        if (!readMore()) return false;
    message = buffer.substr(0, total);
    // Only this message is removed. The start of a following request on the same connection stays
    // for the next call.
    buffer.erase(0, total);
    return true;
}

}  // namespace

FaultProxy::FaultProxy(int upstreamPort, Policy policy, double slowSeconds)
    : upstreamPort_(upstreamPort), slowSeconds_(slowSeconds), policy_(std::move(policy)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0)
        throw std::runtime_error("FaultProxy: cannot listen");
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, since the loop uses the listener at once.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultProxy::~FaultProxy() {
    // Once the acceptor has ended, no client or thread can be added, so `threads_` can be walked
    // without the lock. The lock is released before the joins because Serve needs it to finish.
    stopping_ = true;
    acceptor_.join();
    {
        std::lock_guard lock(mutex_);
        for (int client : clients_) ::shutdown(client, SHUT_RDWR);
    }
    for (auto& thread : threads_) thread.join();
    ::close(listener_);
}

void FaultProxy::SetPolicy(Policy policy) {
    std::lock_guard lock(mutex_);
    policy_ = std::move(policy);
}

std::size_t FaultProxy::Count(Fault fault) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(fault);
    return it == counts_.end() ? 0 : it->second;
}

FaultProxy::Fault FaultProxy::Decide(const std::string& target) {
    std::lock_guard lock(mutex_);
    const std::size_t index = requests_++;
    // Runs under the lock, so a policy with state is called by one thread at a time. It must not
    // call SetPolicy or Count, which would wait for the same lock.
    const Fault fault = policy_ ? policy_(index, target) : Fault::Pass;
    ++counts_[fault];
    return fault;
}

void FaultProxy::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        clients_.push_back(client);
        threads_.emplace_back([this, client] { Serve(client); });
    }
}

bool FaultProxy::Forward(const std::string& request, std::string& response) const {
    int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(upstreamPort_.load()));
    bool ok = ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              SendAll(upstream, request);
    std::string buffer;
    // No stop flag is passed, so this waits for the server to answer or close. A failed connect
    // skips it and returns false.
    ok = ok && ReadMessage(upstream, buffer, response, nullptr);
    ::close(upstream);
    return ok;
}

void FaultProxy::Serve(int client) {
    std::string buffer;
    std::string request;
    while (!stopping_ && ReadMessage(client, buffer, request, &stopping_)) {
        const auto lineEnd = request.find("\r\n");
        const std::string line = request.substr(0, lineEnd);
        const auto firstSpace = line.find(' ');
        // In "POST /trelis/save HTTP/1.1" the spaces are at 4 and 17, which gives 17 - 4 - 1 = 12
        // characters.
        const std::string target = line.substr(firstSpace + 1, line.rfind(' ') - firstSpace - 1);
        const Fault fault = Decide(target);
        std::string response;
        bool keepOpen = true;
        switch (fault) {
            case Fault::Pass:
                keepOpen = Forward(request, response) && SendAll(client, response);
                break;
            case Fault::ServiceUnavailable: {
                const std::string body =
                    R"({"success": false, "code": "unavailable", "message": "try later"})";
                // Content-Length tells the client where the body ends, so the connection can stay
                // open for its next request.
                keepOpen = SendAll(client,
                                   "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                                   "Retry-After: 0\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n" + body);
                break;
            }
            case Fault::DropBeforeForward:
                keepOpen = false;
                break;
            case Fault::DropAfterForward:
                // Waiting for the answer makes sure the server has dealt with the request before
                // the client is cut off.
                Forward(request, response);
                keepOpen = false;
                break;
            case Fault::Slow:
                // Sleeps in short steps so that shutdown is not held up for the full delay.
                for (double waited = 0; waited < slowSeconds_ && !stopping_; waited += 0.05)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                keepOpen = Forward(request, response) && SendAll(client, response);
                break;
        }
        if (!keepOpen) break;
    }
    // Closing and removing share one lock hold, so the destructor never shuts down a number that
    // was closed and perhaps given to another descriptor.
    std::lock_guard lock(mutex_);
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

}  // namespace velmora_tests
