#pragma once
// Font metrics for laying out text. The desktop backend measures with the real font; headless
// uses ApproximateTextMeasurer.
#include <string_view>

namespace engine {

struct FontMetrics {
    float ascent = 0.0f;      // baseline to the top of the tallest glyphs, px
    float descent = 0.0f;     // baseline to the bottom, px (positive)
    float lineHeight = 0.0f;  // baseline to baseline, px
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // `font` is the resource path of the regular face ("fonts/DejaVuSans"); `size` in px.
    virtual FontMetrics Metrics(std::string_view font, float size, bool bold, bool italic) const = 0;
    // Horizontal advance of one character, px.
    virtual float Advance(std::string_view font, float size, bool bold, bool italic,
                          char32_t character) const = 0;
};

}  // namespace engine
