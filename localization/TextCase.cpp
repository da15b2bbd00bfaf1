/*
 * Turns UTF-8 text into upper case one code point at a time. Both public methods run the same
 * loop, Upper, and differ in how many characters it may change. For each character Decode gives
 * the code point and its byte length, UpperOf maps it, and Encode writes it back if it changed;
 * anything else is copied byte for byte.
 */
#include "localization/TextCase.h"

#include <cstddef>
#include <cstdint>

namespace Orv {

namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // Here upper case lies 0x20 lower: é 0xE9 becomes É 0xC9. 0xF7 is the division sign and must
    // not turn into 0xD7, the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) return c - 0x20;
    // ÿ has its capital outside the block; subtracting 0x20 would give 0xDF, which is ß.
    if (c == 0xFF) return 0x178;
    // Must come before the pair ranges below: dotless i is odd there and would become 0x130, the
    // dotted capital.
    if (c == 0x131) return U'I';
    if (c == 0x17F) return U'S';
    // Latin Extended-A: upper case at even code points, then at odd ones, then even again.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c >= 0x218 && c <= 0x21B) return (c % 2 == 1) ? c - 1 : c;  // Romanian comma-below letters
    // Greek
    if (c == 0x3C2) return 0x3A3;  // final sigma
    // 0x3C2 is left out because 0x20 below it, 0x3A2, there is no letter.
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
    switch (c) {
        case 0x3AC:
            return 0x386;
        case 0x3AD:
            return 0x388;
        case 0x3AE:
            return 0x389;
        case 0x3AF:
            return 0x38A;
        case 0x3CC:
            return 0x38C;
        case 0x3CD:
            return 0x38E;
        case 0x3CE:
            return 0x38F;
        default:
            return c;
    }
}

// Decodes the code point at text[i]; `length` is 0 for a byte that does not start a valid sequence.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t b0 = byte(i);
    length = 0;
    if (b0 < 0x80) {
        length = 1;
        return b0;
    }
    // The leading one bits of the first byte give the sequence length: 0xC3 gives 2, while a stray
    // continuation byte such as 0xA9 gives 0.
    std::size_t n = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    // Keeps the payload bits of the first byte, 0x1F for n = 2. For 0xC3 0xA9 that is 3, then (3
    // << 6) | 0x29 = 0xE9.
    char32_t c = b0 & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    length = n;
    return c;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Upper-cases characters from the start; `count` characters at most.
std::string Upper(std::string_view text, std::size_t count) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (std::size_t done = 0; i < text.size() && done < count; ++done) {
        std::size_t length = 0;
        const char32_t c = Decode(text, i, length);
        if (length == 0) {
            // An invalid byte uses up one of the `count` characters too, so the loop always
            // advances.
            out.push_back(text[i++]);
            continue;
        }
        const char32_t upper = UpperOf(c);
        if (upper == c)
            out.append(text.substr(i, length));
        else
            Encode(upper, out);
        i += length;
    }
    out.append(text.substr(i));
    return out;
}

}  // namespace

std::string TextCase::ToUpper(std::string_view text) {
    // The byte count serves as the limit because a text never has more characters than bytes.
    return Upper(text, text.size());
}

std::string TextCase::CapitalizeFirstLetter(std::string_view text) {
    return Upper(text, 1);
}

}  // namespace Orv
