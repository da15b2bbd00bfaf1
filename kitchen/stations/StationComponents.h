#pragma once
// Names the component types of the cooking and serving stations (fridge, bread counter, stove and
// pan, thermometer, plate and serve button, trash can) for layout documents. Called once at
// start-up (and by tests), with InteractionComponents.
namespace Game::Scripts::V2 {

class StationComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
