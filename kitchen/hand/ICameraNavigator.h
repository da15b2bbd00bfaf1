#pragma once
// Something that moves the kitchen camera between stations the way the player does with the
// navigation strip. The kitchen asks through this interface so that it never depends on the menus
// that draw the strip; the navigation bar implements it.
#include "engine/scene/Math.h"

namespace Game::Scripts::V2 {

class ICameraNavigator {
public:
    virtual ~ICameraNavigator() = default;

    // Moves the camera to the station nearest `newPosition`; with `reposSlider` the strip follows.
    virtual void MoveCameraToPosition(engine::Vector3 newPosition, bool reposSlider) = 0;
};

}  // namespace Game::Scripts::V2
