#pragma once
// A small HTTP fault proxy on loopback, between the game and the platform server (test
// scaffolding, on its own threads). Each request is read whole and then, as the policy says:
//
//   Pass               forwarded, and the server's answer handed back
//   ServiceUnavailable answered 503 without reaching the server
//   DropBeforeForward  the connection is closed: the server never sees the request
//   DropAfterForward   forwarded, then the connection is closed: the server stored it, the
//                      game never hears so
//   Slow               forwarded after `slowSeconds`, answer handed back (if anyone still waits)
//
// A server that cannot be reached is reported like a dropped connection.
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora_tests {

class FaultProxy {
public:
    enum class Fault { Pass, ServiceUnavailable, DropBeforeForward, DropAfterForward, Slow };
    // `index` counts requests from 0; `target` is the request line's path.
    using Policy = std::function<Fault(std::size_t index, const std::string& target)>;

    FaultProxy(int upstreamPort, Policy policy, double slowSeconds = 2.0);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetUpstreamPort(int port) { upstreamPort_ = port; }
    void SetPolicy(Policy policy);

    std::size_t Requests() const { return requests_; }
    std::size_t Count(Fault fault) const;

private:
    void AcceptLoop();
    void Serve(int client);
    Fault Decide(const std::string& target);
    bool Forward(const std::string& request, std::string& response) const;

    std::atomic<int> upstreamPort_;
    double slowSeconds_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> requests_{0};
    mutable std::mutex mutex_;
    Policy policy_;
    std::map<Fault, std::size_t> counts_;
    std::vector<int> clients_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace velmora_tests
