#pragma once
#include <cstdint>

namespace engine {

// What opening a film tells about it.
struct VideoInfo {
    double seconds = 0.0;
    std::int64_t frames = 0;
    double fps = 0.0;
    int width = 0;
    int height = 0;
    bool hasSound = false;
};

}  // namespace engine
