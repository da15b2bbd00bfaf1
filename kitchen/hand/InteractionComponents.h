#pragma once
// Names the component types of the hand, the movable objects, the stations and the food for layout
// documents, and the methods their animation clips call. Called once at start-up (and by tests).
// The food's and the level session's types are named by their own rooms (FoodComponents,
// LevelComponents), which this calls.
namespace Game::Scripts::V2 {

class InteractionComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
