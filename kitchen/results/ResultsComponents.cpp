/*
 * Enters the component types of the results screen in the engine's registry, each under a name
 * equal to its class name. Register has to run before anything looks these types up by name.
 * EndSceneNavigation has no entry because it is a plain static helper, not a component.
 */
#include "kitchen/results/ResultsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/results/CompletionSlider.h"
#include "kitchen/results/EndButton.h"
#include "kitchen/results/EndSceneCanvas.h"
#include "kitchen/results/EndScreen.h"
#include "kitchen/results/EndScreenbackgound.h"
#include "kitchen/results/LeaveKitchenButton.h"
#include "kitchen/results/LevelSelectButton.h"
#include "kitchen/results/MainMenuButton.h"
#include "kitchen/results/NextLevelButton.h"
#include "kitchen/results/NextRecipeButton.h"
#include "kitchen/results/RestartButton.h"
#include "kitchen/results/Star.h"
#include "kitchen/results/Stars.h"
#include "kitchen/results/UIParticles.h"

namespace Game::Scripts::V2 {

void ResultsComponents::Register() {
    using engine::ComponentRegistry;
    // The base is registered as well as its subclass, so each can be found under its own name.
    ComponentRegistry::Register<EndButton>("EndButton");
    ComponentRegistry::Register<LeaveKitchenButton>("LeaveKitchenButton");
    ComponentRegistry::Register<EndSceneCanvas>("EndSceneCanvas");
    ComponentRegistry::Register<EndScreen>("EndScreen");
    // The name is a separate string that does not follow a rename of the class, so the spelling
    // here must match the one used for lookups.
    ComponentRegistry::Register<EndScreenbackgound>("EndScreenbackgound");
    ComponentRegistry::Register<Stars>("Stars");
    ComponentRegistry::Register<Star>("Star");
    ComponentRegistry::Register<CompletionSlider>("CompletionSlider");
    ComponentRegistry::Register<UIParticles>("UIParticles");
    ComponentRegistry::Register<NextRecipeButton>("NextRecipeButton");
    ComponentRegistry::Register<NextLevelButton>("NextLevelButton");
    ComponentRegistry::Register<RestartButton>("RestartButton");
    ComponentRegistry::Register<LevelSelectButton>("LevelSelectButton");
    ComponentRegistry::Register<MainMenuButton>("MainMenuButton");
}

}  // namespace Game::Scripts::V2
