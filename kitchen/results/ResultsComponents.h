#pragma once
// Names the component types of the kitchen's exit buttons and of the results scene for layout
// documents. Called once at start-up (and by tests).
namespace Game::Scripts::V2 {

class ResultsComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
