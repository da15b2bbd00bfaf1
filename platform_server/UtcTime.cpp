/*
 * Formats the current system clock time as an ISO 8601 UTC stamp with milliseconds, for use in
 * stored records.
 */
#include "platform_server/UtcTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform_server {

std::string UtcNowIso() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps the part below a second: 1700000000663 ms gives 663, and %03d pads 7 to
    // 007.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char withMillis[48];
    std::snprintf(withMillis, sizeof withMillis, "%s.%03dZ", text, static_cast<int>(millis));
    return withMillis;
}

}  // namespace platform_server
