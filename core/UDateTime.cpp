/*
 * Converts UTC time points to text and back by splitting a tick count into whole days since
 * 1970-01-01 and the ticks left within the day. The days go through the calendar helpers, the rest
 * through division by the tick units. Parsing moves one cursor left to right, gives up at the
 * first piece that does not fit, and joins the two parts again. The JSON functions build on this:
 * writing formats the time point, reading stores the text and then derives the time point from it.
 */
#include "core/UDateTime.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "core/JsonMember.h"
#include "core/TimeText.h"

namespace Orv {
namespace {

using namespace TimeText;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the very end: January and February
    // belong to the year before. 1970-01-01 becomes year 1969, day 306, and comes out as 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 cannot run into the next
    // year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March, so 10 and 11 are January and February of the following calendar year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool IsLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned DaysInMonth(std::int64_t y, unsigned m) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Rounds down where plain division rounds towards zero. One tick before 1970 is thus day -1 with a
// positive rest, which prints as 1969-12-31T23:59:59.9999999Z.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

std::string UDateTime::ToText(TimePoint value) {
    std::int64_t ticks = value.time_since_epoch().count();
    std::int64_t days = FloorDiv(ticks, kTicksPerDay);
    std::int64_t rest = ticks - days * kTicksPerDay;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lldZ",
                  static_cast<long long>(year), month, day, static_cast<long long>(rest / kTicksPerHour),
                  static_cast<long long>(rest % kTicksPerHour / kTicksPerMinute),
                  static_cast<long long>(rest % kTicksPerMinute / kTicksPerSecond),
                  static_cast<long long>(rest % kTicksPerSecond));
    return buffer;
}

std::optional<UDateTime::TimePoint> UDateTime::Parse(std::string_view text) {
    Cursor c{Trim(text)};
    auto year = c.Fixed(4);
    if (!year || !c.Take('-')) return std::nullopt;
    auto month = c.Fixed(2);
    if (!month || !c.Take('-')) return std::nullopt;
    auto day = c.Fixed(2);
    // The month is checked before DaysInMonth uses it as an array index, so this order matters.
    // 2024-02-29 passes, 2026-02-29 does not.
    if (!day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        static_cast<unsigned>(*day) > DaysInMonth(*year, static_cast<unsigned>(*month)))
        return std::nullopt;

    std::int64_t timeOfDay = 0;
    std::int64_t offset = 0;
    if (!c.AtEnd()) {
        if (!c.Take('T') && !c.Take(' ')) return std::nullopt;
        auto hour = c.Fixed(2);
        if (!hour || !c.Take(':')) return std::nullopt;
        auto minute = c.Fixed(2);
        if (!minute || *hour > 23 || *minute > 59) return std::nullopt;
        int second = 0;
        std::int64_t fraction = 0;
        if (c.Take(':')) {
            auto s = c.Fixed(2);
            if (!s || *s > 59) return std::nullopt;
            second = *s;
            if (c.Take('.')) {
                int digits = 0;
                while (!c.AtEnd() && std::isdigit(static_cast<unsigned char>(c.text[c.at]))) {
                    // Digits past the seventh are below a tick: read, not kept.
                    if (digits < 7) fraction = fraction * 10 + (c.text[c.at] - '0');
                    ++digits;
                    ++c.at;
                }
                if (digits == 0) return std::nullopt;
                // Scales a short fraction up to ticks: ".5" is read as 5 with one digit and
                // becomes 5000000.
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
        timeOfDay = *hour * kTicksPerHour + *minute * kTicksPerMinute + second * kTicksPerSecond + fraction;

        if (c.Take('Z')) {
        } else if (!c.AtEnd() && (c.text[c.at] == '+' || c.text[c.at] == '-')) {
            bool ahead = c.text[c.at++] == '+';
            auto hours = c.Fixed(2);
            if (!hours) return std::nullopt;
            c.Take(':');
            auto minutes = c.Fixed(2);
            if (!minutes || *hours > 14 || *minutes > 59) return std::nullopt;
            // An offset ahead of UTC is positive and is subtracted below: 14:00+02:00 gives 12:00
            // UTC. Without a "Z" or an offset the time counts as UTC already.
            offset = (*hours * kTicksPerHour + *minutes * kTicksPerMinute) * (ahead ? 1 : -1);
        }
        if (!c.AtEnd()) return std::nullopt;
    }

    std::int64_t days = DaysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    return TimePoint(Ticks(days * kTicksPerDay + timeOfDay - offset));
}

void to_json(nlohmann::json& j, const UDateTime& value) {
    j = nlohmann::json{{"_dateTime", UDateTime::ToText(value.dateTime)}};
}

void from_json(const nlohmann::json& j, UDateTime& value) {
    // Cleared first so that text from an earlier read cannot stay behind when the member is
    // missing; empty text then gives the default time point.
    value._dateTime.clear();
    ReadJsonMember(j, "_dateTime", value._dateTime);
    value.OnAfterDeserialize();
}

}  // namespace Orv
