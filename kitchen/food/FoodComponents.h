#pragma once
// Names the component types of the food (the ingredients, their cutting progress, the fallen
// bread's button and the ingredient factory) for layout documents, and the methods their animation
// clips call. Called by InteractionComponents.
namespace Game::Scripts::V2 {

class FoodComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
