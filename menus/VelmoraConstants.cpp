/*
 * Turns hexadecimal text into a colour; the palette constants call it during static
 * initialisation, where a throw would end the program.
 */
#include "menus/VelmoraConstants.h"

#include <cstdint>
#include <stdexcept>
#include <string>

engine::Color VelmoraConstants::ToColor(std::string_view color) {
    std::string hex(color);
    if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
    if (hex.size() == 6) hex += "FF";
    // Eight digits fill the 32 bits exactly, so the sum below cannot overflow.
    if (hex.empty() || hex.size() > 8)
        throw std::invalid_argument("VelmoraConstants::ToColor: \"" + std::string(color) +
                                    "\" is not a hexadecimal colour");
    std::uint32_t value = 0;
    for (char c : hex) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0)
            throw std::invalid_argument("VelmoraConstants::ToColor: \"" + std::string(color) +
                                        "\" is not a hexadecimal colour");
        value = value * 16u + static_cast<std::uint32_t>(digit);
    }
    auto byte = [value](int shift) { return static_cast<float>((value >> shift) & 0xFFu) / 255.0f; };
    // "05717d" becomes 05717dFF: red 5/255, green 113/255, blue 125/255, alpha 1. Shorter text
    // fills the low digits, so "ff" is opaque black.
    return {byte(24), byte(16), byte(8), byte(0)};
}
