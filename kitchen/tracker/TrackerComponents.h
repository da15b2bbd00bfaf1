#pragma once
// Names the component types of the food-safety tracker and its reminder boxes for layout
// documents. Called once at start-up (and by tests).
namespace Game::Scripts::V2 {

class TrackerComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
