#pragma once
// A date and time kept as text in saved data ("_dateTime") and as a value in memory
// ("dateTime"). Times are UTC. The text form is ISO 8601 with seven fraction digits:
// "2026-03-05T14:07:09.1234567Z". Parsing accepts a date alone, a space for the "T", fewer
// fraction digits, and a "Z" or a +hh:mm / -hh:mm offset (converted to UTC); a text that does not
// parse leaves the value zero (the default time point).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/UTimeSpan.h"
#include "engine/json/Json.h"

namespace Orv {

class UDateTime {
public:
    using Ticks = UTimeSpan::Duration;
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    UDateTime() = default;
    UDateTime(TimePoint value) : dateTime(value) {}  // NOLINT: converts like the value it wraps
    template <class Duration>
    UDateTime(std::chrono::time_point<std::chrono::system_clock, Duration> value)  // NOLINT
        : dateTime(std::chrono::time_point_cast<Ticks>(value)) {}

    operator TimePoint() const { return dateTime; }  // NOLINT
    bool operator==(const UDateTime& other) const { return dateTime == other.dateTime; }

    void OnBeforeSerialize() { _dateTime = ToText(dateTime); }
    void OnAfterDeserialize() { dateTime = Parse(_dateTime).value_or(TimePoint{}); }

    static std::string ToText(TimePoint value);
    static std::optional<TimePoint> Parse(std::string_view text);

    TimePoint dateTime{};
    std::string _dateTime;
};

// {"_dateTime": "2026-03-05T14:07:09.0000000Z"}
void to_json(nlohmann::json& j, const UDateTime& value);
void from_json(const nlohmann::json& j, UDateTime& value);

}  // namespace Orv
