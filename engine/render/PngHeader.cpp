/*
 * Reads the first 24 bytes of a file, checks the signature and the IHDR chunk name, and takes the
 * width and height that follow.
 */
#include "engine/render/PngHeader.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace engine {

std::optional<PngHeader::Size> PngHeader::ReadSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<unsigned char, 24> h{};
    // A file shorter than 24 bytes fails here.
    if (!in.read(reinterpret_cast<char*>(h.data()), static_cast<std::streamsize>(h.size())))
        return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (h[i] != kSignature[i]) return std::nullopt;
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
    // PNG stores numbers with the high byte first: 0, 0, 1, 0 is 256.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) |
               (std::uint32_t{h[at + 2]} << 8) | std::uint32_t{h[at + 3]};
    };
    std::uint32_t w = be32(16), hgt = be32(20);
    // The limit of 1048576 also keeps both casts to int in range.
    if (w == 0 || hgt == 0 || w > 1u << 20 || hgt > 1u << 20) return std::nullopt;
    return Size{static_cast<int>(w), static_cast<int>(hgt)};
}

}  // namespace engine
