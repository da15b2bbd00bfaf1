#pragma once
// What the date-time and duration readers share: tick units (100 ns, as the stored values use)
// and a cursor over the text being read.
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Orv::TimeText {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

inline bool IsDigit(char ch) {
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

struct Cursor {
    std::string_view text;
    std::size_t at = 0;

    bool AtEnd() const { return at == text.size(); }
    bool NextIsDigit() const { return !AtEnd() && IsDigit(text[at]); }
    bool Take(char ch) {
        if (!AtEnd() && text[at] == ch) {
            ++at;
            return true;
        }
        return false;
    }
    // Exactly `count` digits.
    std::optional<int> Fixed(std::size_t count) {
        if (text.size() - at < count) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char ch = text[at + i];
            if (!IsDigit(ch)) return std::nullopt;
            value = value * 10 + (ch - '0');
        }
        at += count;
        return value;
    }
    // Up to maxDigits digits (at least one); nullopt when there is none.
    std::optional<std::int64_t> Number(std::size_t maxDigits, std::size_t* digits = nullptr) {
        const std::size_t start = at;
        std::int64_t value = 0;
        while (!AtEnd() && at - start < maxDigits && IsDigit(text[at]))
            value = value * 10 + (text[at++] - '0');
        if (at == start) return std::nullopt;
        if (digits) *digits = at - start;
        return value;
    }
};

}  // namespace Orv::TimeText
