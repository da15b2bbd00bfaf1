/*
 * Turns a count of failures and an optional Retry-After value into a wait in seconds.
 * ParseRetryAfter reads the header, and its result goes into NextDelay, which draws a random wait
 * below Ceiling and raises it where the service asked for more.
 */
#include "research_client/RetryBackoff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace Orv::DataCollection {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before. 1970-01-01 becomes year 1969, day 306 of that year,
    // 719468 days in all, and the last line brings that to 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::optional<std::int64_t> ParseHttpDate(std::string_view value) {
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string text(value);
    char weekday[4] = {};
    char month[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char zone[4] = {};
    if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d %3s", weekday, &day, month, &year, &hour, &minute,
                    &second, zone) != 8)
        return std::nullopt;
    if (std::string(zone) != "GMT") return std::nullopt;
    unsigned monthNumber = 0;
    for (unsigned i = 0; i < kMonths.size(); ++i)
        if (std::string(month) == kMonths[i]) monthNumber = i + 1;
    // Second 60 is let through for a leap second; it counts as the first second of the next
    // minute.
    if (monthNumber == 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    return DaysFromCivil(year, monthNumber, static_cast<unsigned>(day)) * 86400 + hour * 3600 + minute * 60 +
           second;
}

}  // namespace

double RetryBackoff::Ceiling(int failures) const {
    // With the default policy 1 failure gives 1 second, 4 give 8, and 10 give 512, cut to 300. The
    // clamp also takes a count of 0 as no doubling.
    const int doublings = std::clamp(failures - 1, 0, 62);
    return std::min(policy_.capSeconds, policy_.baseSeconds * std::ldexp(1.0, doublings));
}

double RetryBackoff::NextDelay(int failures, std::optional<double> retryAfterSeconds,
                               engine::Random& random) const {
    const double ceiling = Ceiling(failures);
    double delay = static_cast<double>(random.Range(0.0f, static_cast<float>(ceiling)));
    // A drawn 2.5 with a Retry-After of 10 waits 10 seconds; a Retry-After of 900 waits 300 under
    // the default cap.
    if (retryAfterSeconds) delay = std::max(delay, std::min(*retryAfterSeconds, policy_.capSeconds));
    return delay;
}

std::optional<double> RetryBackoff::ParseRetryAfter(std::string_view value, std::int64_t nowUnixSeconds) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Up to 999999999 seconds are read; a longer number counts as no header.
        if (value.size() > 9) return std::nullopt;
        return std::stod(std::string(value));
    }
    if (auto when = ParseHttpDate(value))
        return static_cast<double>(std::max<std::int64_t>(0, *when - nowUnixSeconds));
    return std::nullopt;
}

}  // namespace Orv::DataCollection
