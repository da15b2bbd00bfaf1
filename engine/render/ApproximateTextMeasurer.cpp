/*
 * Scales fixed proportions by the font size and ignores font name and italics: at size 20 a plain
 * letter advances 12, a bold one 12.8, a space 6.4.
 */
#include "engine/render/ApproximateTextMeasurer.h"

namespace engine {

FontMetrics ApproximateTextMeasurer::Metrics(std::string_view, float size, bool, bool) const {
    return {0.93f * size, 0.24f * size, 1.17f * size};
}

float ApproximateTextMeasurer::Advance(std::string_view, float size, bool bold, bool,
                                       char32_t character) const {
    if (character == U'\n' || character == U'\r') return 0.0f;
    if (character == U' ') return 0.32f * size;
    return (bold ? 0.64f : 0.6f) * size;
}

}  // namespace engine
