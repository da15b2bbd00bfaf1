#include "engine/input/RaycastResult.h"

namespace engine {

bool RaycastResult::InFrontOf(const RaycastResult& o) const {
    if (overlay != o.overlay) return overlay;
    if (overlay) {
        if (sortingOrder != o.sortingOrder) return sortingOrder > o.sortingOrder;
    } else {
        if (sortingLayer != o.sortingLayer) return sortingLayer > o.sortingLayer;
        if (sortingOrder != o.sortingOrder) return sortingOrder > o.sortingOrder;
        if (depth != o.depth) return depth < o.depth;
        if (nearMiss != o.nearMiss) return !nearMiss;
    }
    return index < o.index;
}

}  // namespace engine
