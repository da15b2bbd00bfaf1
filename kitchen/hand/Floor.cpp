#include "kitchen/hand/Floor.h"

namespace Game::Scripts::V2 {

// Set at construction, not when woken: the floor reads as contaminated even before its first frame.
Floor::Floor() {
    ContaminateBy(nullptr);
}

}  // namespace Game::Scripts::V2
