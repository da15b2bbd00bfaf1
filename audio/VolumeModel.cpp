/*
 * Converts a slider value to decibels, with kSilentDb as the floor.
 */
#include "audio/VolumeModel.h"

#include <algorithm>
#include <cmath>

namespace Orv {

float VolumeModel::Decibels(float sliderValue, float k) {
    // Written as a negation so that NaN is silent too.
    if (!(sliderValue > 0.0f)) return kSilentDb;
    return std::max(kSilentDb, k * std::log10(sliderValue));
}

}  // namespace Orv
