// The platform's answers as an input: recorded with the frame they were delivered in, and held
// in a replay until that frame, whenever the server gives them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Time.h"
#include "engine/net/TracedTransport.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using engine::Time;
using engine::TracedTransport;

// Answers only when told to (Answer), or, for the requests named in `answerWhileWaiting`, when
// the caller waits on it.
class FakeServer : public engine::HttpTransport {
public:
    void Start(HttpRequest request, std::function<void(HttpResponse)> done) override {
        pending[request.url] = std::move(done);
    }
    void Poll() override {}
    std::size_t InFlight() const override { return pending.size(); }
    void Wait(double) override {
        ++waits;
        for (const auto& url : answerWhileWaiting)
            if (pending.count(url)) Answer(url);
    }
    void Answer(const std::string& url) {
        auto done = std::move(pending.at(url));
        pending.erase(url);
        HttpResponse response;
        response.status = 200;
        response.body = url;
        done(std::move(response));
    }

    std::map<std::string, std::function<void(HttpResponse)>> pending;
    std::vector<std::string> answerWhileWaiting;
    int waits = 0;
};

struct Delivered {
    std::string body;
    long frame;
    bool operator==(const Delivered&) const = default;
};

class TracedTransportTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    void Send(engine::HttpTransport& transport, const std::string& url, bool untraced = false) {
        HttpRequest request;
        request.url = url;
        request.untraced = untraced;
        transport.Start(request, [this](HttpResponse r) {
            delivered.push_back({r.body, Time::frameCount()});
        });
    }
    // One frame: the clock advances, then the transport is polled (the Input phase).
    void Frame(engine::HttpTransport& transport) {
        Time::Advance(1.0 / 60.0);
        transport.Poll();
    }

    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    std::vector<Delivered> delivered;
};

TEST_F(TracedTransportTest, RecordingTellsEachAnswersIndexAsItIsHandedOn) {
    std::vector<std::pair<long, long>> noted;
    auto transport = TracedTransport::Recording(
        server, [&](long index) { noted.emplace_back(index, Time::frameCount()); });
    Send(*transport, "a");
    Send(*transport, "b");
    Frame(*transport);
    server->Answer("b");
    Frame(*transport);
    server->Answer("a");
    EXPECT_EQ(noted, (std::vector<std::pair<long, long>>{{1, 1}, {0, 2}}));
    EXPECT_EQ(delivered, (std::vector<Delivered>{{"b", 1}, {"a", 2}}));
}

TEST_F(TracedTransportTest, ReplayHoldsEachAnswerUntilItsRecordedFrameInItsRecordedOrder) {
    // Recorded: request 1 answered before request 0, both in frame 3; request 2 in frame 5.
    auto transport = TracedTransport::Replaying(server, {{3, 1}, {3, 0}, {5, 2}});
    Send(*transport, "a");
    Send(*transport, "b");
    Send(*transport, "c");
    // This server is quicker than the recorded one.
    server->Answer("a");
    server->Answer("c");
    server->Answer("b");
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(transport->InFlight(), 3u);
    for (int i = 0; i < 6; ++i) Frame(*transport);
    EXPECT_EQ(delivered, (std::vector<Delivered>{{"b", 3}, {"a", 3}, {"c", 5}}));
}

TEST_F(TracedTransportTest, ReplayWaitsForAnAnswerThatIsDueAndNotYetIn) {
    auto transport = TracedTransport::Replaying(server, {{2, 0}});
    Send(*transport, "slow");
    server->answerWhileWaiting = {"slow"};
    Frame(*transport);
    EXPECT_EQ(server->waits, 0) << "not due yet: no wait";
    Frame(*transport);
    EXPECT_GE(server->waits, 1);
    EXPECT_EQ(delivered, (std::vector<Delivered>{{"slow", 2}}));
}

TEST_F(TracedTransportTest, ReplayHandsOnAnswersTheTraceHasNoFrameFor) {
    // The recorded run ended before request 1 was answered.
    auto transport = TracedTransport::Replaying(server, {{1, 0}});
    Send(*transport, "a");
    Send(*transport, "b");
    server->Answer("b");
    EXPECT_EQ(delivered, (std::vector<Delivered>{{"b", 0}}));
    server->Answer("a");
    Frame(*transport);
    EXPECT_EQ(delivered, (std::vector<Delivered>{{"b", 0}, {"a", 1}}));
}

TEST_F(TracedTransportTest, ReplayGivesUpWaitingAfterItsLimitAndDeliversLater) {
    auto transport = TracedTransport::Replaying(server, {{1, 0}}, 0.01);
    Send(*transport, "lost");
    Frame(*transport);
    EXPECT_TRUE(delivered.empty());
    server->Answer("lost");
    EXPECT_EQ(delivered, (std::vector<Delivered>{{"lost", 1}}));
}

TEST_F(TracedTransportTest, UntracedRequestsAreNeitherNumberedNorHeld) {
    // The trace's own upload, made in the recorded run and not in its replay, must not shift the
    // numbers of the game's requests.
    std::vector<long> noted;
    auto recording = TracedTransport::Recording(server, [&](long index) { noted.push_back(index); });
    Send(*recording, "upload", true);
    Send(*recording, "game");
    server->Answer("upload");
    server->Answer("game");
    EXPECT_EQ(noted, std::vector<long>{0});
    EXPECT_EQ(recording->Started(), 1);

    delivered.clear();
    auto replaying = TracedTransport::Replaying(server, {{2, 0}});
    Send(*replaying, "game");
    Send(*replaying, "upload", true);
    server->Answer("upload");
    server->Answer("game");
    EXPECT_EQ(delivered, (std::vector<Delivered>{{"upload", 0}}));
    for (int i = 0; i < 2; ++i) Frame(*replaying);
    EXPECT_EQ(delivered, (std::vector<Delivered>{{"upload", 0}, {"game", 2}}));
}

}  // namespace
