#include "engine/net/TracedTransport.h"

#include <chrono>
#include <string>

#include "engine/async/Time.h"
#include "engine/platform/Log.h"

namespace engine {

TracedTransport::TracedTransport(std::shared_ptr<HttpTransport> inner, bool replaying)
    : inner_(std::move(inner)), replaying_(replaying) {}

std::shared_ptr<TracedTransport> TracedTransport::Recording(std::shared_ptr<HttpTransport> inner,
                                                            std::function<void(long index)> delivered) {
    std::shared_ptr<TracedTransport> t(new TracedTransport(std::move(inner), false));
    t->delivered_ = std::move(delivered);
    return t;
}

std::shared_ptr<TracedTransport> TracedTransport::Replaying(std::shared_ptr<HttpTransport> inner,
                                                            std::vector<Delivery> schedule,
                                                            double waitLimit) {
    std::shared_ptr<TracedTransport> t(new TracedTransport(std::move(inner), true));
    for (const Delivery& d : schedule) {
        t->schedule_.push_back(d);
        t->due_[d.index] = d.frame;
    }
    t->waitLimit_ = waitLimit;
    return t;
}

void TracedTransport::Start(HttpRequest request, std::function<void(HttpResponse)> done) {
    if (request.untraced && inner_) {
        inner_->Start(std::move(request), std::move(done));
        return;
    }
    const long index = next_++;
    if (!inner_) {
        HttpResponse none;
        none.networkError = true;
        none.error = "no HTTP transport installed";
        Arrived(index, std::move(none), std::move(done));
        return;
    }
    waiting_.insert(index);
    // The transport may outlive a frame loop reset, never this object: the answer comes back
    // through Poll, which this object drives.
    inner_->Start(std::move(request), [this, index, done = std::move(done)](HttpResponse response) mutable {
        Arrived(index, std::move(response), std::move(done));
    });
}

void TracedTransport::Arrived(long index, HttpResponse response, std::function<void(HttpResponse)> done) {
    waiting_.erase(index);
    if (!replaying_) {
        if (delivered_) delivered_(index);
        done(std::move(response));
        return;
    }
    const auto due = due_.find(index);
    if (due == due_.end()) {
        done(std::move(response));
        return;
    }
    held_[index] = Held{std::move(response), std::move(done)};
}

void TracedTransport::Poll() {
    if (inner_) inner_->Poll();
    if (!replaying_) return;
    const long now = Time::frameCount();
    while (!schedule_.empty() && schedule_.front().frame <= now) {
        const Delivery next = schedule_.front();
        auto held = held_.find(next.index);
        if (held == held_.end() && waiting_.count(next.index) && inner_) {
            // Due now and not in yet: the replay waits for the server, as the player's machine did.
            const auto began = std::chrono::steady_clock::now();
            while (held_.find(next.index) == held_.end() &&
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() <
                       waitLimit_) {
                inner_->Wait(0.05);
                inner_->Poll();
            }
            held = held_.find(next.index);
        }
        schedule_.pop_front();
        due_.erase(next.index);
        if (held == held_.end()) {
            Log::Warning("Replay: the answer to request " + std::to_string(next.index) +
                         " was due in frame " + std::to_string(next.frame) +
                         " and has not come; it is handed on when it does");
            continue;
        }
        Held answer = std::move(held->second);
        held_.erase(held);
        answer.done(std::move(answer.response));
    }
}

std::size_t TracedTransport::InFlight() const {
    return (inner_ ? inner_->InFlight() : 0) + held_.size();
}

void TracedTransport::Wait(double seconds) {
    if (inner_) inner_->Wait(seconds);
}

}  // namespace engine
