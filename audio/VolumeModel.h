#pragma once
// Slider values (0..1) as mixer levels: k * log10(v) decibels, with k = 25 in the menu and 20 in
// the kitchen's adjusters; a value of 0 or below (no finite logarithm) is silence, -80 dB.
namespace Orv {

class VolumeModel {
public:
    static constexpr float kMenuK = 25.0f;
    static constexpr float kKitchenK = 20.0f;
    static constexpr float kSilentDb = -80.0f;

    static float Decibels(float sliderValue, float k);
};

}  // namespace Orv
