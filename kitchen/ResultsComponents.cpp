/*
 * Binds a string to each component type of the exit buttons and the results scene, which is how
 * text in a layout document can lead to a C++ class. Each string repeats its class name exactly. A
 * new component for these screens needs its own entry here before a layout can name it this way.
 */
#include "kitchen/ResultsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/CompletionSlider.h"
#include "kitchen/EndButton.h"
#include "kitchen/EndSceneCanvas.h"
#include "kitchen/EndScreen.h"
#include "kitchen/EndScreenbackgound.h"
#include "kitchen/LeaveKitchenButton.h"
#include "kitchen/LevelSelectButton.h"
#include "kitchen/MainMenuButton.h"
#include "kitchen/NextLevelButton.h"
#include "kitchen/NextRecipeButton.h"
#include "kitchen/RestartButton.h"
#include "kitchen/Star.h"
#include "kitchen/Stars.h"
#include "kitchen/UIParticles.h"

namespace Game::Scripts::V2 {

void ResultsComponents::Register() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<EndButton>("EndButton");
    ComponentRegistry::Register<LeaveKitchenButton>("LeaveKitchenButton");
    ComponentRegistry::Register<EndSceneCanvas>("EndSceneCanvas");
    ComponentRegistry::Register<EndScreen>("EndScreen");
    // A lookup by name needs this exact spelling, so changing the string also means changing each
    // layout that uses it.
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
