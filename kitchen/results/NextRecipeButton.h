#pragma once
// A results-screen button: the next recipe of the level: the kitchen is reloaded with it. It acts on the
// click of the button on its object.
#include "engine/scene/Component.h"

namespace Game::Scripts::V2 {

class NextRecipeButton : public engine::Component {
public:
    void OnClick();

protected:
    void Awake() override;

private:
    // A second tap before the scene changes would move the level on twice.
    bool clicked_ = false;
};

}  // namespace Game::Scripts::V2
