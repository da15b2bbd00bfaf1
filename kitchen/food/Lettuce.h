#pragma once
// A head of lettuce: a vegetable with no behaviour of its own.
#include "kitchen/food/Vegetable.h"

namespace Game::Scripts::V2 {

class Lettuce : public Vegetable {};

}  // namespace Game::Scripts::V2
