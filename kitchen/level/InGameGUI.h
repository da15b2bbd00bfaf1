#pragma once
// The in-game overlay (clock, ingredient panel, navigation); the leave-kitchen button hides it
// before the results scene comes up.
#include "engine/scene/Component.h"

namespace Game::Scripts::V2 {

class InGameGUI : public engine::Component {
public:
    void HideGUI();
};

}  // namespace Game::Scripts::V2
