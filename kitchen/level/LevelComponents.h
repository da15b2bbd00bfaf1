#pragma once
// Names the component types of the level session's part of the kitchen scene (the recipe set-up,
// the clock, the ingredient panel and the in-game canvas) for layout documents. Called by
// InteractionComponents.
namespace Game::Scripts::V2 {

class LevelComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
