#pragma once
// Font metrics from the page's canvas text measurement, for the UI's layout. Fonts are resource
// paths of the regular face ("fonts/DejaVuSans"), loaded as web fonts of that name before the
// game starts; a font the page did not load is measured like the headless one. Advances are
// measured once per character at 100 px and scaled (canvas text is not hinted), with kerning
// off, so a run is as wide as the sum of its advances.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/ApproximateTextMeasurer.h"

namespace engine {

class WebText : public TextMeasurer {
public:
    FontMetrics Metrics(std::string_view font, float size, bool bold, bool italic) const override;
    float Advance(std::string_view font, float size, bool bold, bool italic,
                  char32_t character) const override;

    // The web font family of a draw command's font ("" → the default font).
    static std::string Family(std::string_view font);
    bool HasFamily(const std::string& family) const;

private:
    struct Measured {
        float advance = 0.0f, ascent = 0.0f, descent = 0.0f;
    };
    const Measured* Measure(std::string_view font, bool bold, bool italic, char32_t character) const;

    mutable std::unordered_map<std::string, Measured> cache_;
    mutable std::unordered_map<std::string, bool> families_;
    ApproximateTextMeasurer fallback_;
};

}  // namespace engine
