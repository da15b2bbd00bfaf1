#pragma once
// Reads the size of a PNG file from its header, without decoding it (the headless backend needs
// picture sizes, not pixels).
#include <filesystem>
#include <optional>

namespace engine {

class PngHeader {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    // nullopt when the file is missing or not a PNG.
    static std::optional<Size> ReadSize(const std::filesystem::path& file);
};

}  // namespace engine
