#include "engine/platform/Random.h"

#include <algorithm>

namespace engine {

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::Seed(std::uint32_t seed) {
    engine_.seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Reject the top sliver of raw values so that every result is equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t bits;
    do {
        bits = engine_();
    } while (bits >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(bits % span));
}

float Random::Range(float min, float max) {
    float value = min + (max - min) * Value();
    // Rounding may step just past an end.
    return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.0.
    return static_cast<float>(engine_() >> 8) / 16777215.0f;
}

Random& Random::Global() {
    static Random random;
    return random;
}

void Random::SeedGlobal(std::uint32_t seed) {
    Global().Seed(seed);
}

}  // namespace engine
