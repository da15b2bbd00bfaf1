#pragma once
// A duration kept as text in saved data ("_timeSpan") and as a value in memory ("timeSpan").
// The text form is [-][d.]hh:mm:ss[.fffffff] (days only when there are any, seven fraction
// digits in ticks of 100 ns only when there is a fraction). Parsing also accepts "d" alone and
// "hh:mm"; a text that does not parse leaves the value zero.
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace Orv {

class UTimeSpan {
public:
    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    UTimeSpan() = default;
    template <class Rep, class Period>
    UTimeSpan(std::chrono::duration<Rep, Period> value)  // NOLINT: converts like the value it wraps
        : timeSpan(std::chrono::duration_cast<Duration>(value)) {}

    operator Duration() const { return timeSpan; }  // NOLINT
    bool operator==(const UTimeSpan& other) const { return timeSpan == other.timeSpan; }

    // Before saving: the text follows the value. After loading: the value follows the text.
    void OnBeforeSerialize() { _timeSpan = ToText(timeSpan); }
    void OnAfterDeserialize() { timeSpan = Parse(_timeSpan).value_or(Duration::zero()); }

    static std::string ToText(Duration value);
    static std::optional<Duration> Parse(std::string_view text);

    Duration timeSpan{};
    std::string _timeSpan;
};

// {"_timeSpan": "01:30:00"}
void to_json(nlohmann::json& j, const UTimeSpan& span);
void from_json(const nlohmann::json& j, UTimeSpan& span);

}  // namespace Orv
