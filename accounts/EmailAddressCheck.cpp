#include "accounts/EmailAddressCheck.h"

#include <cwctype>
#include <string>
#include <vector>

#include "engine/ui/Utf8.h"

#ifdef __GLIBC__
#include <locale.h>
#include <wctype.h>
#endif

namespace Orv::Authentication {

namespace {

constexpr std::size_t kMaxAddress = 255;   // exclusive
constexpr std::size_t kMaxLocalPart = 65;  // exclusive
constexpr std::size_t kMaxLabel = 63;

// Letters and digits of any script. glibc classifies non-ASCII characters only under a UTF-8
// locale, and the program runs in the "C" locale: ask a UTF-8 one explicitly. musl (the browser
// build) classifies Unicode whatever the locale.
bool IsLetterOrDigit(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
#ifdef __GLIBC__
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8) return iswalnum_l(static_cast<wint_t>(c), utf8) != 0;
#endif
    return std::iswalnum(static_cast<std::wint_t>(c)) != 0;
}

bool IsAtomSymbol(char32_t c) {
    return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~").find(c) != std::u32string_view::npos;
}

bool IsQuotedText(char32_t c) {
    if (c >= 0x01 && c <= 0x7F)
        return c != '\t' && c != '\n' && c != '\r' && c != ' ' && c != '"' && c != '\\';
    return IsLetterOrDigit(c);
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool AllAlnum(std::string_view text) {
    for (char c : text)
        if (!IsAsciiAlnum(c)) return false;
    return true;
}

// a-z and digits with single or repeated hyphens only between them ("xn--" included).
bool IsInnerLabel(std::string_view label) {
    if (label.empty() || !IsAsciiAlnum(label.front()) || !IsAsciiAlnum(label.back())) return false;
    for (char c : label)
        if (!IsAsciiAlnum(c) && c != '-') return false;
    return true;
}

// Groups of a-z and digits joined by single hyphens.
bool AreHyphenJoinedGroups(std::string_view text) {
    for (std::string_view group : Split(text, '-'))
        if (group.empty() || !AllAlnum(group)) return false;
    return true;
}

// A letter then letters and digits, or "xn--" then letters and digits; either may go on with
// hyphen-joined groups.
bool IsLastLabel(std::string_view label) {
    if (label.empty()) return false;
    if (label.front() >= 'a' && label.front() <= 'z' && AreHyphenJoinedGroups(label)) return true;
    return label.substr(0, 4) == "xn--" && AreHyphenJoinedGroups(label.substr(4));
}

bool IsHostName(std::string_view host) {
    const auto labels = Split(host, '.');
    if (labels.size() < 2) return false;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].size() > kMaxLabel) return false;
        const bool last = i + 1 == labels.size();
        if (last ? !IsLastLabel(labels[i]) : !IsInnerLabel(labels[i])) return false;
    }
    return true;
}

bool IsIPv4(std::string_view text) {
    const auto parts = Split(text, '.');
    if (parts.size() != 4) return false;
    for (std::string_view part : parts) {
        if (part.empty() || part.size() > 3) return false;
        if (part.size() > 1 && part.front() == '0') return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
    }
    return true;
}

// Hexadecimal groups of one to four digits joined by single colons; "" has none. -1 when the text
// is not such a list.
int HexGroupCount(std::string_view text) {
    if (text.empty()) return 0;
    const auto groups = Split(text, ':');
    for (std::string_view group : groups) {
        if (group.empty() || group.size() > 4) return -1;
        for (char c : group)
            if (!IsHex(c)) return -1;
    }
    return static_cast<int>(groups.size());
}

// Exactly `full` groups, or one "::" with at most `compressed` groups around it.
bool AreIPv6Groups(std::string_view text, int full, int compressed) {
    const std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) return HexGroupCount(text) == full;
    const int left = HexGroupCount(text.substr(0, gap));
    const int right = HexGroupCount(text.substr(gap + 2));
    return left >= 0 && right >= 0 && left + right <= compressed;
}

bool IsAddressLiteral(std::string_view inside) {
    if (inside.substr(0, 5) != "ipv6:") return IsIPv4(inside);
    const std::string_view rest = inside.substr(5);
    if (rest.find('.') == std::string_view::npos) return AreIPv6Groups(rest, 8, 6);
    // Groups ending in a colon, then the IPv4 address.
    const std::size_t lastColon = rest.rfind(':');
    if (lastColon == std::string_view::npos || !IsIPv4(rest.substr(lastColon + 1))) return false;
    std::string_view groups = rest.substr(0, lastColon + 1);
    if (groups.size() >= 2 && groups.substr(groups.size() - 2) == "::")
        return AreIPv6Groups(groups, 6, 4);  // "...::" then the address: the gap is the ending colon
    groups.remove_suffix(1);
    return AreIPv6Groups(groups, 6, 4);
}

}  // namespace

bool EmailAddressCheck::IsValid(std::string_view address) {
    const std::u32string text = engine::ui::Utf8::Decode(address);
    const std::size_t n = text.size();
    if (n == 0 || n >= kMaxAddress) return false;

    // The local part: dot-separated words.
    std::size_t pos = 0;
    std::size_t localLength = 0;
    for (;;) {
        if (pos < n && text[pos] == '"') {
            ++pos;
            ++localLength;
            while (pos < n && text[pos] != '"') {
                if (text[pos] == '\\') {
                    if (pos + 1 >= n || text[pos + 1] > 0x7F) return false;
                    pos += 2;
                } else if (IsQuotedText(text[pos])) {
                    ++pos;
                } else {
                    return false;
                }
                ++localLength;
            }
            if (pos >= n) return false;
            ++pos;
            ++localLength;
        } else {
            const std::size_t start = pos;
            while (pos < n && (IsLetterOrDigit(text[pos]) || IsAtomSymbol(text[pos]))) ++pos;
            if (pos == start) return false;
            localLength += pos - start;
        }
        if (pos < n && text[pos] == '.') {
            ++pos;
            ++localLength;
            continue;
        }
        break;
    }
    if (localLength >= kMaxLocalPart) return false;
    if (pos >= n || text[pos] != '@') return false;
    ++pos;

    // The domain: plain ASCII, compared in lower case.
    std::string domain;
    domain.reserve(n - pos);
    for (; pos < n; ++pos) {
        const char32_t c = text[pos];
        if (c >= 0x80) return false;
        domain.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    if (domain.size() >= 2 && domain.front() == '[' && domain.back() == ']')
        return IsAddressLiteral(std::string_view(domain).substr(1, domain.size() - 2));
    return IsHostName(domain);
}

}  // namespace Orv::Authentication
