/*
 * Fills the component registry with a name for each type, then binds an animation event name to a
 * method of Hand, and finally has the food and level groups register their own. The strings are
 * independent of the C++ names: a class can be renamed while its string stays, but changing a
 * string breaks whatever still refers to the old one.
 */
#include "kitchen/hand/InteractionComponents.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/ComponentRegistry.h"
#include "kitchen/food/FoodComponents.h"
#include "kitchen/hand/AutoUpdateZValuesInventory.h"
#include "kitchen/hand/BasicSpriteButton.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Floor.h"
#include "kitchen/hand/FocusPoint.h"
#include "kitchen/hand/GameCamera.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Inventory.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/hand/WorldPositionButton.h"
#include "kitchen/level/LevelComponents.h"

namespace Game::Scripts::V2 {

// InteractableObject itself cannot be created by name: its ClickInteract is pure virtual, so only
// concrete subclasses can be listed.
void InteractionComponents::Register() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Hand>("Hand");
    ComponentRegistry::Register<Floor>("Floor");
    ComponentRegistry::Register<Station>("Station");
    ComponentRegistry::Register<CounterTop>("CounterTop");
    ComponentRegistry::Register<InventoryStrategy>("InventoryStrategy");
    ComponentRegistry::Register<Inventory>("Inventory");
    ComponentRegistry::Register<AutoUpdateZValuesInventory>("AutoUpdateZValuesInventory");
    ComponentRegistry::Register<MoveAbleObject>("MoveAbleObject");
    ComponentRegistry::Register<Knife>("Knife");
    ComponentRegistry::Register<CuttingBoard>("CuttingBoard");
    ComponentRegistry::Register<GameCamera>("GameCamera");
    ComponentRegistry::Register<FocusPoint>("FocusPoint");
    ComponentRegistry::Register<BasicSpriteButton>("BasicSpriteButton");
    ComponentRegistry::Register<WorldPositionButton>("WorldPositionButton");

    engine::AnimationEvents::Register<Hand>("DeActivateAnimator", &Hand::DeActivateAnimator);

    FoodComponents::Register();
    LevelComponents::Register();
}

}  // namespace Game::Scripts::V2
