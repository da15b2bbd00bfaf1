#pragma once
// Seedable random numbers. The same seed gives the same sequence on desktop and in the browser
// (the mapping from raw bits to ranges is ours, not the standard library's).
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(std::uint32_t seed);

    void Seed(std::uint32_t seed);

    // An int in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float Value();

    // The process-wide generator the game draws from; tests seed it for repeatable runs.
    static Random& Global();
    static void SeedGlobal(std::uint32_t seed);

private:
    std::mt19937 engine_;
};

}  // namespace engine
