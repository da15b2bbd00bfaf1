/*
 * Watches a replay from two frame callbacks: one feeds the summary early in each frame, the other
 * decides at the end of the frame whether the run is over. Once the trace has finished, the
 * closing check starts a timer and asks the application to quit when the rows are sent or the time
 * is up. The exit status and the summary's result follow from how that wait ended.
 */
#include "app/ReplayRunner.h"

#include <chrono>

#include "engine/async/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/replay/TracePlayer.h"

namespace velmora {
namespace {

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Either test is enough. Rows left over from an earlier run can keep the outbox from emptying, yet
// they do not hold up this run once its own rows are confirmed.
bool AllSent() {
    long saved = 0, confirmed = 0;
    for (const auto& count : PlaySummary::RowCounts()) {
        saved += count.saved;
        confirmed += count.confirmed;
    }
    return confirmed >= saved || PlaySummary::PendingRows() == 0;
}

}  // namespace

ReplayRunner::ReplayRunner(Options options) : options_(std::move(options)) {}

ReplayRunner::~ReplayRunner() {
    // Both callbacks capture `this`, so they must be gone before the object is.
    if (stepCallback_) engine::FrameLoop::Remove(stepCallback_);
    if (checkCallback_) engine::FrameLoop::Remove(checkCallback_);
}

void ReplayRunner::Start() {
    if (stepCallback_) return;
    // Where the scripted play observes its summary: the same values at the same point of a frame.
    stepCallback_ = engine::FrameLoop::Add(engine::FramePhase::EarlyUpdate, [this] { Step(); });
    checkCallback_ = engine::FrameLoop::Add(engine::FramePhase::Cleanup, [this] { Check(); });
}

void ReplayRunner::Step() {
    summary_.Observe();
}

void ReplayRunner::Check() {
    if (done_ || !engine::TracePlayer::Finished()) return;
    // A negative value means the wait has not begun, so the clock is read once, on the first check
    // after the trace ends. It is a steady clock, unaffected by changes to the system time.
    if (drainStart_ < 0.0) drainStart_ = Seconds();
    const bool sent = AllSent();
    if (!sent && Seconds() - drainStart_ <= options_.drainSeconds) return;
    if (!sent) {
        drainTimedOut_ = true;
        engine::Log::Warning("Replay: " + std::to_string(PlaySummary::PendingRows()) +
                             " research rows are still pending after " +
                             std::to_string(static_cast<int>(options_.drainSeconds)) + " s");
    }
    done_ = true;
    engine::Application::Quit();
}

bool ReplayRunner::OnlyWaiting() const {
    return !done_ && engine::TracePlayer::Finished();
}

int ReplayRunner::ExitStatus() const {
    // A timeout stays a failure even if the last rows are confirmed afterwards.
    return drainTimedOut_ || !AllSent() ? 1 : 0;
}

nlohmann::ordered_json ReplayRunner::Summary() const {
    nlohmann::ordered_json run = nlohmann::ordered_json::object();
    run["replay"] = options_.source;
    run["frames"] = engine::TracePlayer::LastFrame();
    run["result"] = ExitStatus() == 0 ? "completed" : "rows not confirmed";
    return summary_.ToJson(std::move(run));
}

}  // namespace velmora
