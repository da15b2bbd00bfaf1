#pragma once
// The headless text measurer: fixed proportions close to DejaVu Sans, so layouts are stable in
// tests and without a font.
#include "engine/render/TextMeasurer.h"

namespace engine {

// Advance 0.6 em (0.64 bold; 0.32 for a space), ascent 0.93, descent 0.24,
// line height 1.17 em.
class ApproximateTextMeasurer : public TextMeasurer {
public:
    FontMetrics Metrics(std::string_view font, float size, bool bold, bool italic) const override;
    float Advance(std::string_view font, float size, bool bold, bool italic,
                  char32_t character) const override;
};

}  // namespace engine
