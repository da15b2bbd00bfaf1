#pragma once
// A transport that wraps the real one for input traces. The platform's answers are an input
// like a tap: when they arrive depends on the machine and the network, and a tap recorded after
// the sign-in answer must not land before it in a replay.
//
//   - Recording: each answer is handed on as it comes, and `delivered` is told the request's
//     index (requests are numbered in the order they were started, from 0) so that the recorder
//     can note the frame it was delivered in.
//   - Replaying: each answer is held until the frame it was delivered in when recorded, and
//     answers due in one frame are handed on in their recorded order. When an answer is due and
//     the server has not yet given it, Poll waits for it on the real transport (bounded by
//     `waitLimit` seconds, then logged and handed on whenever it comes). An answer the trace
//     has no frame for (the recorded run ended first) is handed on as it comes.
//   - A request marked `untraced` is neither numbered nor held: it goes straight through.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/net/Http.h"

namespace engine {

class TracedTransport : public HttpTransport {
public:
    struct Delivery {
        long frame = 0;
        long index = 0;
    };

    static std::shared_ptr<TracedTransport> Recording(std::shared_ptr<HttpTransport> inner,
                                                      std::function<void(long index)> delivered);
    // `schedule` in recorded delivery order.
    static std::shared_ptr<TracedTransport> Replaying(std::shared_ptr<HttpTransport> inner,
                                                      std::vector<Delivery> schedule,
                                                      double waitLimit = 30.0);

    void Start(HttpRequest request, std::function<void(HttpResponse)> done) override;
    void Poll() override;
    std::size_t InFlight() const override;
    void Wait(double seconds) override;

    // Requests started so far.
    long Started() const { return next_; }

private:
    struct Held {
        HttpResponse response;
        std::function<void(HttpResponse)> done;
    };

    TracedTransport(std::shared_ptr<HttpTransport> inner, bool replaying);
    void Arrived(long index, HttpResponse response, std::function<void(HttpResponse)> done);

    std::shared_ptr<HttpTransport> inner_;
    bool replaying_ = false;
    std::function<void(long)> delivered_;
    std::deque<Delivery> schedule_;
    std::map<long, long> due_;  // index -> recorded frame, while it is still to be delivered
    std::map<long, Held> held_;
    std::set<long> waiting_;  // started, answer not in yet
    double waitLimit_ = 30.0;
    long next_ = 0;
};

}  // namespace engine
