#pragma once
// Small helpers shared by the menus and the kitchen: range mapping, alpha setting, random picks
// and shuffles.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace SharedUtilities {

class Utilities {
public:
    // Maps `value` from [min, max] onto [newMin, newMax]:
    // (value − max) × (newMax − newMin) / (max − min) + newMax. An empty range (max == min) gives
    // a non-finite result.
    static float Normalize(float max, float min, float value, float newMax, float newMin);

    // Keeps the colour and replaces its alpha.
    static void SetAlpha(engine::ui::Graphic& orig, float alpha);
    static void SetAlpha(engine::SpriteRenderer& orig, float alpha);

    // A uniformly chosen element, drawn with a generator of its own. Throws std::out_of_range for
    // an empty list.
    template <class T>
    static const T& RandomElement(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Utilities::RandomElement: the list is empty");
        engine::Random fresh;
        return list[static_cast<std::size_t>(fresh.Range(0, static_cast<int>(list.size())))];
    }

    // `elementsCount` elements (all of them when the list is shorter) in a random order: the list
    // ordered by a fresh random key per element.
    template <class T>
    static std::vector<T> GetRandomElements(const std::vector<T>& list, int elementsCount) {
        engine::Random fresh;
        std::vector<std::pair<std::uint64_t, std::size_t>> keyed;
        keyed.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto high = static_cast<std::uint64_t>(fresh.Range(0, INT_MAX));
            auto low = static_cast<std::uint64_t>(fresh.Range(0, INT_MAX));
            keyed.emplace_back((high << 32) | low, i);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        std::size_t count =
            elementsCount < 0 ? 0 : std::min(list.size(), static_cast<std::size_t>(elementsCount));
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) out.push_back(list[keyed[i].second]);
        return out;
    }

    // Fisher–Yates: for i from the last index down to 1, swap element i with a uniformly chosen
    // one from 0 to i. Draws from the game's generator (engine::Random::Global()).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        auto& random = engine::Random::Global();
        for (std::size_t i = list.size(); i-- > 1;) {
            auto j = static_cast<std::size_t>(random.Range(0, static_cast<int>(i) + 1));
            std::swap(list[i], list[j]);
        }
    }

    // A shuffled copy (as Shuffle).
    template <class T>
    static std::vector<T> Scramble(const std::vector<T>& list) {
        std::vector<T> copy = list;
        Shuffle(copy);
        return copy;
    }
};

}  // namespace SharedUtilities
