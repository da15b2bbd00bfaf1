#pragma once
// The kitchen floor: contaminated from the moment it exists, for good. Bread that falls on it
// takes its contamination from it.
#include "engine/scene/Component.h"
#include "kitchen/hand/IContaminable.h"

namespace Game::Scripts::V2 {

class Floor : public engine::Component, public IContaminable {
public:
    Floor();
};

}  // namespace Game::Scripts::V2
