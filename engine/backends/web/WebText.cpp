/*
 * Measures text for layout by asking the page's canvas and caching the answers. Metrics and
 * Advance both go through Measure, which returns null for a font the page does not have; they then
 * use fallback_ instead.
 */
#include "engine/backends/web/WebText.h"

#include "engine/backends/web/WebJs.h"

namespace engine {
namespace {

constexpr float kMeasureSize = 100.0f;

}  // namespace

std::string WebText::Family(std::string_view font) {
    return font.empty() ? std::string("fonts/DejaVuSans") : std::string(font);
}

bool WebText::HasFamily(const std::string& family) const {
    auto it = families_.find(family);
    if (it != families_.end()) return it->second;
    // Only a loaded font is remembered: one asked for before the fonts arrive may come later.
    bool has = velmora_gfx_has_family(family.c_str()) != 0;
    if (has) families_[family] = true;
    return has;
}

const WebText::Measured* WebText::Measure(std::string_view font, bool bold, bool italic,
                                          char32_t character) const {
    std::string family = Family(font);
    if (!HasFamily(family)) return nullptr;
    // Bold italic 'A' gives "fonts/DejaVuSans|bi|65", the plain face "fonts/DejaVuSans||65".
    std::string key = family + (bold ? "|b" : "|") + (italic ? "i|" : "|") + std::to_string(character);
    auto it = cache_.find(key);
    if (it != cache_.end()) return &it->second;
    float out[3] = {};
    if (!velmora_gfx_measure(family.c_str(), bold, italic, static_cast<int>(character), out)) return nullptr;
    // The pointer stays valid as cache_ grows: unordered_map does not move its elements.
    return &(cache_[key] = Measured{out[0], out[1], out[2]});
}

// Character 0 is the key for the face's ascent and descent. At size 20, 93 and 24 become 18.6 and
// 4.8, with a line height of 23.4.
FontMetrics WebText::Metrics(std::string_view font, float size, bool bold, bool italic) const {
    const Measured* m = Measure(font, bold, italic, 0);
    if (!m) return fallback_.Metrics(font, size, bold, italic);
    float k = size / kMeasureSize;
    return {m->ascent * k, m->descent * k, (m->ascent + m->descent) * k};
}

float WebText::Advance(std::string_view font, float size, bool bold, bool italic, char32_t character) const {
    // Line breaks take no width.
    if (character == U'\n' || character == U'\r') return 0.0f;
    const Measured* m = Measure(font, bold, italic, character);
    if (!m) return fallback_.Advance(font, size, bold, italic, character);
    return m->advance * size / kMeasureSize;
}

}  // namespace engine
