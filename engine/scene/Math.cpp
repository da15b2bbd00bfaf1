/*
 * Converts colours between float components and hex text, by way of bytes from 0 to 255.
 */
#include "engine/scene/Math.h"

#include <cmath>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamps first, then rounds to the nearest byte: 0.5 gives 127.5 and so 128.
int ToByte(float component) {
    float clamped = component < 0.0f ? 0.0f : (component > 1.0f ? 1.0f : component);
    return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

// The leading '#' is optional. Six digits leave alpha at 255, eight set it; another length or a
// non-hex character gives no colour.
std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    auto put = [&](float c) {
        int v = ToByte(c);
        out += kDigits[v / 16];
        out += kDigits[v % 16];
    };
    put(r);
    put(g);
    put(b);
    // Opaque colours get six digits, others eight.
    if (ToByte(a) != 255) put(a);
    return out;
}

// Tells whether ToHex would lose nothing: 0.5 fails, because 128 / 255 is not 0.5.
bool Color::IsExactBytes() const {
    for (float c : {r, g, b, a})
        if (c < 0.0f || c > 1.0f || static_cast<float>(ToByte(c)) / 255.0f != c) return false;
    return true;
}

}  // namespace engine
