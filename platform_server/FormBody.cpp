/*
 * Splits a URL-encoded form body into decoded name and value pairs, keeping their order and any
 * duplicates. Parse cuts at '&' and '=' before it decodes, so an escaped %26 or %3D stays part of
 * the text. Decode yields raw bytes, which is why the UTF-8 check comes after it.
 */
#include "platform_server/FormBody.h"

#include "platform_server/RequestError.h"

#include <cstdint>

namespace platform_server {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Decode relies on the negative result to tell a broken escape from the digit 0.
    return -1;
}

}  // namespace

std::string FormBody::Decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text before they are read, so a body ending in "%4"
            // is refused.
            if (i + 2 >= text.size() || HexDigit(text[i + 1]) < 0 || HexDigit(text[i + 2]) < 0)
                throw RequestError::BadRequest("the form body has a broken %-escape");
            // "%2F" gives 2 * 16 + 15 = 47, the '/' character.
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

FormBody::Fields FormBody::Parse(std::string_view body) {
    Fields fields;
    std::size_t start = 0;
    // An empty body or a trailing '&' gives one more round with an empty pair, which is skipped;
    // start then passes the size and ends the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first '=' separates: "a=b=c" gives "b=c" as the value, and "a" alone gives
            // an empty one.
            const std::size_t equals = pair.find('=');
            std::string name = Decode(pair.substr(0, equals));
            std::string value =
                equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1));
            if (!IsValidUtf8(name)) throw RequestError::BadRequest("a form field name is not valid UTF-8");
            if (!IsValidUtf8(value))
                throw RequestError::BadRequest("the form field \"" + name + "\" is not valid UTF-8");
            fields.emplace_back(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return fields;
}

bool FormBody::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static const std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by sequence length: C0 AF decodes to 0x2F, below the two-byte
        // minimum of 0x80.
        if (point < kMinimum[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace platform_server
