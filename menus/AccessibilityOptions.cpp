/*
 * Applies text scale and reduced motion to the engine's own state, which the getters read back,
 * and saves each change to the default key-value store. Load applies stored choices without
 * writing them back. Scales from the store or a caller pass through Offered first, so just listed
 * values take effect.
 */
#include "menus/AccessibilityOptions.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/KeyValueStore.h"
#include "engine/tween/ReducedMotion.h"
#include "engine/ui/Text.h"

namespace {

// Picks the nearest listed scale; a tie keeps the earlier entry, and NaN or infinity gives the
// first.
float Offered(float scale) {
    float best = AccessibilityOptions::kTextScales.front();
    if (!std::isfinite(scale)) return best;
    for (float s : AccessibilityOptions::kTextScales)
        if (std::fabs(s - scale) < std::fabs(best - scale)) best = s;
    return best;
}

}  // namespace

void AccessibilityOptions::Load(engine::KeyValueStore& store) {
    // A whole number ("TextScale": 2) written by hand counts too.
    const float written = store.GetFloat(kTextScaleKey, static_cast<float>(store.GetInt(kTextScaleKey, 1)));
    engine::ui::Text::SetTextScale(Offered(written));
    engine::ReducedMotion::Set(store.GetInt(kReducedMotionKey, 0) == 1);
}

float AccessibilityOptions::TextScale() {
    return engine::ui::Text::textScale();
}

bool AccessibilityOptions::ReducedMotion() {
    return engine::ReducedMotion::enabled();
}

void AccessibilityOptions::SetTextScale(float scale) {
    scale = Offered(scale);
    engine::ui::Text::SetTextScale(scale);
    auto& store = engine::KeyValueStore::Default();
    store.SetFloat(kTextScaleKey, scale);
    store.Save();
}

void AccessibilityOptions::SetReducedMotion(bool reduced) {
    engine::ReducedMotion::Set(reduced);
    auto& store = engine::KeyValueStore::Default();
    store.SetInt(kReducedMotionKey, reduced ? 1 : 0);
    store.Save();
}

float AccessibilityOptions::NextTextScale(float scale) {
    scale = Offered(scale);
    // Exact float comparison works because Offered returned a list entry; the last entry matches
    // nothing here and wraps to the first.
    for (std::size_t i = 0; i + 1 < kTextScales.size(); ++i)
        if (kTextScales[i] == scale) return kTextScales[i + 1];
    return kTextScales.front();
}

std::string AccessibilityOptions::TextScaleLabel(float scale) {
    // Rounding keeps a product just under a whole percent from being cut one too low.
    return std::to_string(static_cast<int>(std::lround(Offered(scale) * 100.0f))) + " %";
}

std::string AccessibilityOptions::Json() {
    nlohmann::ordered_json j;
    j["textScale"] = TextScale();
    j["reducedMotion"] = ReducedMotion();
    return j.dump();
}
