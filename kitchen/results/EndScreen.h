#pragma once
// Marks the root of the results scene; it has no behaviour of its own.
#include "engine/scene/Component.h"

namespace Game::Scripts::V2 {

class EndScreen : public engine::Component {};

}  // namespace Game::Scripts::V2
