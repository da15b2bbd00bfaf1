#pragma once
// The cleaning spray: held down on a counter section, it wipes the section clean.
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

class CleaningSpray : public MoveAbleObject {};

}  // namespace Game::Scripts::V2
