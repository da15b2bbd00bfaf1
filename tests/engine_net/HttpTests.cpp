/*
 * Tests the HTTP client against a real server running in the same process, and its place in the
 * frame with a fake transport. Requests go out through Http, and answers come back while the frame
 * loop ticks, so waiting for one means ticking the loop by hand. The server answers on other
 * threads, and real-time deadlines keep a lost answer from hanging a test. Transport and frame
 * loop are static state, so they are set up and torn down around each use.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <atomic>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/backends/curl/CurlHttpTransport.h"
#include "engine/net/Http.h"

using namespace engine;

namespace {

// Binding to port 0 lets the system choose a free port, and getsockname reads back which one. As
// listen is not called, a connection to the port is refused.
int FreePortNobodyListensOn() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A real HTTP server on a free loopback port, on its own thread (test scaffolding only).
class LoopbackServer {
public:
    LoopbackServer() {
        server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", req.get_header_value("X-Test"));
            res.set_content("hi", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
        // Sleeps for 600 ms, well past the 0.2 s limit that the timeout test sets.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            res.set_content("late", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.Post("/seen", [this](const httplib::Request&, httplib::Response& res) {
            ++seen;
            res.set_content("ok", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known and connections can be
        // addressed as soon as the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // Stopping makes the listening call return, which lets the join finish. A thread still
        // joinable at its destruction would end the program.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    // Atomic because the server's threads raise it while the test thread reads it.
    std::atomic<int> seen{0};
    int port = 0;
    std::thread thread;
};

class HttpClient : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        Http::SetTransport(std::make_shared<CurlHttpTransport>());
    }
    void TearDown() override {
        // The transport is let go before the loop is reset, and the server, a member of the
        // fixture, is destroyed later still.
        Http::SetTransport(nullptr);
        FrameLoop::Reset();
    }
    // Sends a request and drives the frame loop until the answer is in. Nothing else ticks the
    // loop, so a plain wait on the task would not end.
    HttpResponse Run(HttpRequest request) {
        auto task = Http::Send(std::move(request));
        // Measured on the steady clock in real time, since the ticks pass a made-up frame length
        // of 1/60 s.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            FrameLoop::Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }
    LoopbackServer server;
};

}  // namespace

TEST_F(HttpClient, GetAndPostCarryHeadersAndBodies) {
    // The fields are method, URL, headers, body and the time limit in seconds.
    auto get = Run({"GET", server.Url("/hello"), {{"X-Test", "abc"}}, "", 5});
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, "hi");
    // The server sends "X-Echo" and the test asks for "x-echo": header names are looked up without
    // regard to case.
    EXPECT_EQ(get.Header("x-echo"), "abc");

    auto post = Run({"POST", server.Url("/echo"), {{"Content-Type", "application/json"}}, "{\"a\":1}", 5});
    EXPECT_EQ(post.status, 200);
    EXPECT_EQ(post.body, "{\"a\":1}|application/json");

    auto missing = Run({"GET", server.Url("/missing"), {}, "", 5});
    EXPECT_EQ(missing.status, 404);
    // A 404 is still an answer. The network error flag is for requests that got none.
    EXPECT_FALSE(missing.networkError);
}

TEST_F(HttpClient, NoAnswerIsANetworkError) {
    auto timedOut = Run({"GET", server.Url("/slow"), {}, "", 0.2});
    EXPECT_TRUE(timedOut.networkError);
    EXPECT_TRUE(timedOut.timedOut);

    // A port nobody listens on: bind a free one and close it again without listening.
    int port = FreePortNobodyListensOn();
    auto refused = Run({"GET", "http://127.0.0.1:" + std::to_string(port) + "/", {}, "", 2});
    EXPECT_TRUE(refused.networkError);
    EXPECT_FALSE(refused.error.empty());
}

TEST(HttpForm, EncodesFields) {
    // A space is written as "+", so a real plus sign must become %2B to be told apart. Inside
    // values "&" and "=" are escaped too, or they would split the fields.
    EXPECT_EQ(Http::FormEncode({{"email", "a+b@x.org"}, {"pass word", "p&q=r"}}),
              "email=a%2Bb%40x.org&pass+word=p%26q%3Dr");
}

TEST_F(HttpClient, KeepsPollingAfterTheFrameLoopIsReset) {
    // SetUp installed the transport before this reset, so the request below completes only if
    // later ticks still poll it.
    FrameLoop::Reset();  // what a fresh test world does
    auto get = Run({"GET", server.Url("/hello"), {}, "", 5});
    EXPECT_EQ(get.status, 200);
}

// A request leaves when it is made: the server has it before any frame polls the transport.
TEST_F(HttpClient, ARequestLeavesWhenItIsMadeNotAtTheNextFrame) {
    EXPECT_EQ(Run({"POST", server.Url("/seen"), {}, "x", 5}).status, 200);  // a kept-alive connection
    // No tick runs between this call and the count check, so a count of 2 shows that the request
    // left without the help of a frame.
    auto task = Http::Send({"POST", server.Url("/seen"), {}, "y", 5});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (server.seen < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(server.seen, 2);
    // Waiting on the transport returns when something arrives, not after the whole time.
    const auto waited = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 50 && !task.IsCompleted(); ++frame) {
        // Wait may take up to 3 s, but the whole loop must stay below 2 s, so it has to return
        // early when data arrives.
        Http::GetTransport()->Wait(3.0);
        FrameLoop::Tick(1.0 / 60.0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - waited, std::chrono::seconds(2));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult().status, 200);
}

namespace {

// Answers every request at the next poll.
class NextPollTransport : public HttpTransport {
public:
    // Keeps only the callback. The request is dropped, so nothing goes over the network and every
    // answer is a plain 200.
    void Start(HttpRequest, std::function<void(HttpResponse)> done) override {
        pending_.push_back(std::move(done));
    }
    void Poll() override {
        // The list is moved out before the callbacks run. A callback that starts another request
        // then adds to a fresh list, answered at the next poll, and does not disturb the loop
        // below.
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& done : due) {
            HttpResponse ok;
            ok.status = 200;
            done(ok);
        }
    }
    std::size_t InFlight() const override { return pending_.size(); }

private:
    std::vector<std::function<void(HttpResponse)>> pending_;
};

// The task is taken by value, so the coroutine owns it while suspended. The list is held by
// reference and must outlive the coroutine.
Task<void> Await(Task<HttpResponse> answer, std::vector<std::string>& order) {
    co_await answer;
    order.push_back("answer");
}

}  // namespace

// The game installs its HTTP transport before its input; a tap made while nothing covered a
// button must still reach it when an answer read in the same frame puts up a loader.
TEST(HttpFrameOrder, AnswersAreReadAfterTheFramesInputWhicheverWasInstalledFirst) {
    FrameLoop::Reset();
    Http::SetTransport(std::make_shared<NextPollTransport>());
    std::vector<std::string> order;
    // Added after the transport, so going by order of installation the answer would come first.
    // The phases have to put input ahead.
    FrameLoop::Add(FramePhase::Input, [&order] { order.push_back("input"); });
    Task<void> waiting = Await(Http::Send({"GET", "http://127.0.0.1:9/", {}, "", 5}), order);
    // A single tick must both run the input callback and deliver the answer, which makes their
    // order within one frame visible.
    FrameLoop::Tick(1.0 / 60.0);
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(order, (std::vector<std::string>{"input", "answer"}));
    Http::SetTransport(nullptr);
    FrameLoop::Reset();
}
