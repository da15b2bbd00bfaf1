#pragma once
// A texture as the engine sees it: a number the backend gave it and its size in pixels.
// The pixels themselves stay in the backend (GPU texture, browser image, nothing headless).
#include <cstdint>
#include <vector>

namespace engine {

struct TextureId {
    int value = 0;  // 0 = no texture

    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const TextureId&) const = default;
};

struct TextureInfo {
    TextureId id;
    int width = 0;
    int height = 0;
};

// RGBA pixels, 8 bits per component, rows from the top; as read back from a backend.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
