#pragma once
// The dish brush: held down on a filled sink, it scrubs what is in it.
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

class Brush : public MoveAbleObject {};

}  // namespace Game::Scripts::V2
