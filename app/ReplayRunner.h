#pragma once
// A replay run (--replay TRACE): the trace plays through the input path (engine::TracePlayer),
// the summary is kept as in a scripted play (PlaySummary, observed at the same point of each
// frame), and once the last recorded frame has run it waits, bounded, until the outbox has sent
// what is pending, as the scripted play does, then quits.
#include <nlohmann/json.hpp>

#include <string>

#include "app/PlaySummary.h"

namespace velmora {

class ReplayRunner {
public:
    struct Options {
        // Shown in the summary.
        std::string source;
        // Real seconds to wait for the outbox after the last recorded frame.
        double drainSeconds = 30.0;
    };

    explicit ReplayRunner(Options options);
    ~ReplayRunner();
    ReplayRunner(const ReplayRunner&) = delete;
    ReplayRunner& operator=(const ReplayRunner&) = delete;

    // Adds the runner's frame callbacks (once the first scene has been loaded).
    void Start();

    bool Done() const { return done_; }
    // Every recorded frame has run and only the service's confirmations are waited for.
    bool OnlyWaiting() const;
    // 0 every row confirmed, 1 rows left unconfirmed.
    int ExitStatus() const;
    nlohmann::ordered_json Summary() const;

private:
    void Step();
    void Check();

    Options options_;
    PlaySummary summary_;
    bool done_ = false;
    bool drainTimedOut_ = false;
    double drainStart_ = -1.0;
    int stepCallback_ = 0;
    int checkCallback_ = 0;
};

}  // namespace velmora
