#include "engine/render/DrawList.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine {
namespace {

// Float bits that compare as unsigned integers in the float's order.
std::uint32_t OrderedBits(float f) {
    std::uint32_t u;  // std::bit_cast is missing from the browser's library
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

}  // namespace

std::uint64_t DrawList::SortKey(const DrawCommand& c) {
    // band (2 bits) | layer (8) | order (16) | tail (1) | depth, farther first (32)
    std::uint64_t band = 1, tail = 0;
    switch (c.sortSlot) {
        case SortSlot::First:
            band = 0;
            break;
        case SortSlot::Normal:
            break;
        case SortSlot::AfterOrder:
            tail = 1;
            break;
        case SortSlot::Last:
            band = 2;
            break;
    }
    std::uint64_t layer = static_cast<std::uint64_t>(std::clamp(c.sortingLayer, 0, 255));
    std::uint64_t order =
        static_cast<std::uint64_t>(std::clamp(c.sortingOrder, SHRT_MIN, SHRT_MAX) - SHRT_MIN);
    std::uint64_t depth = tail ? 0 : static_cast<std::uint64_t>(~OrderedBits(c.depth));
    return (band << 57) | (layer << 49) | (order << 33) | (tail << 32) | depth;
}

void DrawList::Sort(std::size_t first) {
    if (first >= commands.size()) return;
    std::size_t n = commands.size() - first;
    keys_.resize(n);
    bool sorted = true;
    for (std::size_t i = 0; i < n; ++i) {
        keys_[i] = {SortKey(commands[first + i]), static_cast<std::uint32_t>(i)};
        if (i > 0 && keys_[i].first < keys_[i - 1].first) sorted = false;
    }
    if (sorted) return;
    std::sort(keys_.begin(), keys_.end());
    // Commands are large: move each once, into a list that then takes the place of this one.
    scratch_.clear();
    scratch_.reserve(commands.size());
    for (std::size_t i = 0; i < first; ++i) scratch_.push_back(std::move(commands[i]));
    for (auto& k : keys_) scratch_.push_back(std::move(commands[first + k.second]));
    commands.swap(scratch_);
    scratch_.clear();
}

std::vector<const DrawCommand*> DrawList::OfKind(DrawKind kind) const {
    std::vector<const DrawCommand*> out;
    for (auto& c : commands)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

const DrawCommand* DrawList::FindByObject(int objectId, DrawKind kind) const {
    for (auto& c : commands)
        if (c.objectId == objectId && c.kind == kind) return &c;
    return nullptr;
}

}  // namespace engine
