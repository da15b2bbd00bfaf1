#pragma once
// Names the component types of the hand, the movable objects, the stations and the food for layout
// documents, and the methods their animation clips call. Called once at start-up (and by tests).
namespace Game::Scripts::V2 {

class InteractionComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
