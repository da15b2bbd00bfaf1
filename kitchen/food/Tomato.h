#pragma once
// A tomato: a vegetable with no behaviour of its own.
#include "kitchen/food/Vegetable.h"

namespace Game::Scripts::V2 {

class Tomato : public Vegetable {};

}  // namespace Game::Scripts::V2
