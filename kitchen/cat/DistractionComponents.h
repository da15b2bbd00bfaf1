#pragma once
// Names the component types of the distractions (the cat, its discard button, the screen-edge
// indicator, the dropped-bread button and the falling slice) for layout documents. Called once at
// start-up (and by tests), after InteractionComponents.
namespace Game::Scripts::V2 {

class DistractionComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
