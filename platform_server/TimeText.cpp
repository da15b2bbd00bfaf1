/*
 * Converts between epoch milliseconds and ISO 8601 text in UTC. Parsing walks the text once with a
 * position that small helpers move forward, then turns the date into days since 1970 and takes off
 * the zone offset. ToIso chains the parser and the formatter, so one instant written in different
 * ways comes out as the same text. No state is kept between calls.
 */
#include "platform_server/TimeText.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace platform_server {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day at the end of the year. For 1970-01-01 the year
    // becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Moves the position only when all the digits are there; after a failure value may hold part of a
// number, so callers must give up.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

std::string TimeText::FromEpochMillis(std::int64_t millis) {
    std::int64_t seconds = millis / 1000;
    std::int64_t rest = millis % 1000;
    // Division rounds toward zero, so times before 1970 leave a negative rest: -1 becomes second
    // -1 and 999 ms, printed as 1969-12-31T23:59:59.999Z.
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(rest));
    return text;
}

std::optional<std::int64_t> TimeText::ToEpochMillis(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Up to 18 digits fit in 64 bits, so stoll cannot overflow. Digits win over the date form:
    // "20270102" is read as milliseconds, not as a day.
    bool digitsOnly = text.size() <= 18;
    for (char c : text) digitsOnly = digitsOnly && std::isdigit(static_cast<unsigned char>(c));
    if (digitsOnly) return std::stoll(std::string(text));

    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, at, 4, year) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, month) ||
        !Expect(text, at, '-') || !ReadDigits(text, at, 2, day))
        return std::nullopt;
    if (at >= text.size() || (text[at] != 'T' && text[at] != ' ')) return std::nullopt;
    ++at;
    if (!ReadDigits(text, at, 2, hour) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, minute) ||
        !Expect(text, at, ':') || !ReadDigits(text, at, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    int millis = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int scale = 100;
        std::size_t digits = 0;
        // The scale runs 100, 10, 1, 0, so ".5" gives 500 ms and digits after the third are read
        // but add nothing.
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            millis += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (at < text.size()) {
        if (text[at] == 'Z') {
            ++at;
        } else if (text[at] == '+' || text[at] == '-') {
            const int sign = text[at] == '-' ? -1 : 1;
            ++at;
            int zoneHours = 0, zoneMinutes = 0;
            if (!ReadDigits(text, at, 2, zoneHours)) return std::nullopt;
            if (at < text.size() && text[at] == ':') ++at;
            if (at < text.size() && !ReadDigits(text, at, 2, zoneMinutes)) return std::nullopt;
            // "+02:00" gives 120, which is subtracted below: 13:45 in that zone is 11:45 UTC.
            offsetMinutes = sign * (zoneHours * 60 + zoneMinutes);
        } else {
            return std::nullopt;
        }
    }
    if (at != text.size()) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    return seconds * 1000 + millis;
}

std::optional<std::string> TimeText::ToIso(std::string_view text) {
    const auto millis = ToEpochMillis(text);
    if (!millis) return std::nullopt;
    return FromEpochMillis(*millis);
}

}  // namespace platform_server
