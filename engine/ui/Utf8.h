#pragma once
// UTF-8 text as code points, for text layout and editing (carets count code points).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

class Utf8 {
public:
    // Malformed bytes decode as U+FFFD, one per byte.
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static std::string Encode(char32_t codePoint);
    static std::size_t Length(std::string_view text);
};

}  // namespace engine::ui
