/*
 * Converts durations to text and back by way of an unsigned magnitude and a separate sign, so the
 * whole signed tick range works in both directions. Parsing collects days and the ticks of less
 * than a day, and FromMagnitude joins them and refuses what does not fit. The JSON functions write
 * from the duration, not from the stored text, and on reading derive the duration from the text.
 */
#include "core/UTimeSpan.h"

#include <cctype>
#include <cstdio>

#include "core/JsonMember.h"
#include "core/TimeText.h"

namespace Orv {
namespace {

using namespace TimeText;

// The largest whole number of days a tick count can hold.
constexpr std::int64_t kMaxDays = INT64_MAX / kTicksPerDay;

// days and the ticks of less than a day, as a duration; nullopt when it does not fit.
std::optional<UTimeSpan::Duration> FromMagnitude(std::int64_t days, std::int64_t rest, bool negative) {
    // Must come before the multiplication: nine digits of days could wrap even the unsigned
    // product. At exactly kMaxDays (10675199) the rest can still go over, which the limit below
    // catches.
    if (days > kMaxDays) return std::nullopt;
    auto magnitude = static_cast<std::uint64_t>(days) * kTicksPerDay + static_cast<std::uint64_t>(rest);
    // A negative duration reaches one tick further than a positive one.
    const auto limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1u : 0u);
    if (magnitude > limit) return std::nullopt;
    if (!negative) return UTimeSpan::Duration(static_cast<std::int64_t>(magnitude));
    return UTimeSpan::Duration(static_cast<std::int64_t>(0 - magnitude));
}

}  // namespace

std::string UTimeSpan::ToText(Duration value) {
    std::int64_t ticks = value.count();
    bool negative = ticks < 0;
    // Through unsigned so that the most negative value has a magnitude too.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    auto perDay = static_cast<std::uint64_t>(kTicksPerDay);
    std::uint64_t days = magnitude / perDay;
    std::uint64_t rest = magnitude % perDay;
    auto hours = rest / kTicksPerHour;
    rest %= kTicksPerHour;
    auto minutes = rest / kTicksPerMinute;
    rest %= kTicksPerMinute;
    auto seconds = rest / kTicksPerSecond;
    auto fraction = rest % kTicksPerSecond;

    char buffer[64];
    std::string text = negative ? "-" : "";
    // Hours stay below 24 because whole days are split off: 36 hours give "1.12:00:00".
    if (days > 0) {
        std::snprintf(buffer, sizeof buffer, "%llu.", static_cast<unsigned long long>(days));
        text += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                  static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds));
    text += buffer;
    if (fraction > 0) {
        std::snprintf(buffer, sizeof buffer, ".%07llu", static_cast<unsigned long long>(fraction));
        text += buffer;
    }
    return text;
}

std::optional<UTimeSpan::Duration> UTimeSpan::Parse(std::string_view text) {
    Cursor c{Trim(text)};
    bool negative = c.Take('-');
    if (c.text.find(':') == std::string_view::npos) {
        // Days alone.
        auto days = c.Number(9);
        if (!days || !c.AtEnd()) return std::nullopt;
        return FromMagnitude(*days, 0, negative);
    }

    std::int64_t days = 0;
    // This number is days if a "." follows and hours if a ":" does: "1.02:30" is one day, two
    // hours and thirty minutes, "02:30" has no days.
    auto first = c.Number(9);
    if (!first) return std::nullopt;
    std::int64_t hours = *first;
    if (c.Take('.')) {
        days = *first;
        auto h = c.Number(2);
        if (!h) return std::nullopt;
        hours = *h;
    }
    if (!c.Take(':')) return std::nullopt;
    auto minutes = c.Number(2);
    if (!minutes) return std::nullopt;
    std::int64_t seconds = 0;
    std::int64_t fraction = 0;
    if (c.Take(':')) {
        auto s = c.Number(2);
        if (!s) return std::nullopt;
        seconds = *s;
        if (c.Take('.')) {
            std::size_t digits = 0;
            auto f = c.Number(7, &digits);
            if (!f) return std::nullopt;
            fraction = *f;
            // The digit count keeps leading zeros meaningful: ".5" gives 5000000 ticks, ".05"
            // gives 500000.
            for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
        }
    }
    // An eighth fraction digit is left unread and so refuses the text. Hours do not carry over
    // into days: "27:00" is refused, "1.03:00" is accepted.
    if (!c.AtEnd() || hours > 23 || *minutes > 59 || seconds > 59) return std::nullopt;
    return FromMagnitude(
        days, hours * kTicksPerHour + *minutes * kTicksPerMinute + seconds * kTicksPerSecond + fraction,
        negative);
}

void to_json(nlohmann::json& j, const UTimeSpan& span) {
    j = nlohmann::json{{"_timeSpan", UTimeSpan::ToText(span.timeSpan)}};
}

void from_json(const nlohmann::json& j, UTimeSpan& span) {
    // An object that is read into again must not keep its old text when the member is missing;
    // empty text gives a zero duration.
    span._timeSpan.clear();
    ReadJsonMember(j, "_timeSpan", span._timeSpan);
    span.OnAfterDeserialize();
}

}  // namespace Orv
