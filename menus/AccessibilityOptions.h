#pragma once
// The player's accessibility options: the text size and reduced motion. Kept with the other
// options in the stored settings ("TextScale", "ReducedMotion"), saved at once on every change,
// and applied to the engine (every text, every visual tween) as they are read or changed. The run's
// StudyContext row carries them (Json()), so a study can account for them.
#include <array>
#include <string>

namespace engine {
class KeyValueStore;
}

class AccessibilityOptions {
public:
    static constexpr const char* kTextScaleKey = "TextScale";
    static constexpr const char* kReducedMotionKey = "ReducedMotion";
    // The text sizes offered, smallest first; the options button steps through them.
    static constexpr std::array<float, 4> kTextScales{1.0f, 1.25f, 1.5f, 2.0f};

    // Reads the stored options (unknown or missing values: as authored, with motion) and applies
    // them.
    static void Load(engine::KeyValueStore& store);
    static float TextScale();
    static bool ReducedMotion();
    // Stores, saves and applies. A text size not offered becomes the nearest one offered.
    static void SetTextScale(float scale);
    static void SetReducedMotion(bool reduced);
    // The size after `scale` in kTextScales, back to the first after the last.
    static float NextTextScale(float scale);
    // "125 %"
    static std::string TextScaleLabel(float scale);
    // {"textScale":1.25,"reducedMotion":true}, as applied now.
    static std::string Json();
};
