#pragma once
// Seconds since 1970 (UTC): the times the account tables keep and compare.
#include <chrono>
#include <cstdint>

namespace platform_server {

class UnixClock {
public:
    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace platform_server
