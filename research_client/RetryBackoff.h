#pragma once
// How long to wait before sending a row again: capped exponential backoff with full jitter.
// After n failures in a row the wait is drawn evenly from [0, min(cap, base · 2^(n−1))], but is
// never shorter than a Retry-After the service asked for (itself capped).
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/platform/Random.h"

namespace Orv::DataCollection {

class RetryBackoff {
public:
    struct Policy {
        double baseSeconds = 1.0;
        double capSeconds = 300.0;
    };

    RetryBackoff() = default;
    explicit RetryBackoff(Policy policy) : policy_(policy) {}

    const Policy& policy() const { return policy_; }
    // The upper end of the jitter range after `failures` failures in a row (at least 1).
    double Ceiling(int failures) const;
    double NextDelay(int failures, std::optional<double> retryAfterSeconds, engine::Random& random) const;

    // A Retry-After header: delay-seconds or an HTTP date (IMF-fixdate, "Sun, 06 Nov 1994 08:49:37 GMT").
    // Nothing for anything else; a date in the past gives 0.
    static std::optional<double> ParseRetryAfter(std::string_view value, std::int64_t nowUnixSeconds);

private:
    Policy policy_;
};

}  // namespace Orv::DataCollection
