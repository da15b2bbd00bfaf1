#pragma once
// An avocado: a vegetable with no behaviour of its own.
#include "kitchen/food/Vegetable.h"

namespace Game::Scripts::V2 {

class Avocado : public Vegetable {};

}  // namespace Game::Scripts::V2
