#pragma once
// Times as the tidy tables give them: ISO 8601 in UTC with milliseconds ("2027-01-02T13:45:12.345Z"),
// whatever form the stored row had (epoch milliseconds, ISO with a zone, or SQLite's zoneless UTC text).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform_server {

class TimeText {
public:
    static std::string FromEpochMillis(std::int64_t millis);
    // Epoch milliseconds (digits only), "YYYY-MM-DD HH:MM:SS[.fff]" (UTC, as the stores write it) or
    // ISO 8601 with "T", optional fraction and an optional zone ("Z", "+HH:MM", "+HHMM", "+HH"; none
    // means UTC). None for anything else, an empty text included.
    static std::optional<std::string> ToIso(std::string_view text);
    static std::optional<std::int64_t> ToEpochMillis(std::string_view text);
};

}  // namespace platform_server
