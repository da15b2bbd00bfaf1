#pragma once
// A results-screen button: back to the menu with no level selected, to choose another. It acts on the click
// of the button on its object.
#include "engine/scene/Component.h"

namespace Game::Scripts::V2 {

class LevelSelectButton : public engine::Component {
public:
    void OnClick();

protected:
    void Awake() override;

private:
    // A second tap before the scene changes would move the level on twice.
    bool clicked_ = false;
};

}  // namespace Game::Scripts::V2
