#pragma once
// A colour as four 8-bit components, the form of the shared palette.
#include <cstdint>

namespace Orv {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace Orv
