/*
 * Fills two registries from one static method: component types under the names that layout
 * documents use, then member functions under the names that animation clips use. The strings are
 * given apart from the C++ names, so renaming a class or method can leave them as they are, while
 * changing a string breaks the layouts or clips that hold it.
 */
#include "kitchen/InteractionComponents.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/ComponentRegistry.h"
#include "kitchen/AutoUpdateZValuesInventory.h"
#include "kitchen/Avocado.h"
#include "kitchen/BasicSpriteButton.h"
#include "kitchen/Bread.h"
#include "kitchen/Broccoli.h"
#include "kitchen/Chicken.h"
#include "kitchen/CounterTop.h"
#include "kitchen/CutOverTime.h"
#include "kitchen/CuttingBoard.h"
#include "kitchen/DroppedBreadButton.h"
#include "kitchen/Floor.h"
#include "kitchen/FocusPoint.h"
#include "kitchen/GameCamera.h"
#include "kitchen/GameTimer.h"
#include "kitchen/Hand.h"
#include "kitchen/InGameGUI.h"
#include "kitchen/IngredientList.h"
#include "kitchen/IngredientListElement.h"
#include "kitchen/Inventory.h"
#include "kitchen/KitchenIngredientFactory.h"
#include "kitchen/Knife.h"
#include "kitchen/Lettuce.h"
#include "kitchen/MainGUI.h"
#include "kitchen/Melon.h"
#include "kitchen/RecipeManager.h"
#include "kitchen/Tomato.h"
#include "kitchen/WorldPositionButton.h"

namespace Game::Scripts::V2 {

// Has to run before a layout that names one of these types is loaded. A new component type that
// layouts should name needs a line here and its definition included above.
void InteractionComponents::Register() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Hand>("Hand");
    ComponentRegistry::Register<Floor>("Floor");
    ComponentRegistry::Register<Station>("Station");
    ComponentRegistry::Register<CounterTop>("CounterTop");
    // Inventory adds nothing to InventoryStrategy, yet each is registered under its own name, so a
    // layout can use either.
    ComponentRegistry::Register<InventoryStrategy>("InventoryStrategy");
    ComponentRegistry::Register<Inventory>("Inventory");
    ComponentRegistry::Register<AutoUpdateZValuesInventory>("AutoUpdateZValuesInventory");
    ComponentRegistry::Register<MoveAbleObject>("MoveAbleObject");
    ComponentRegistry::Register<Knife>("Knife");
    ComponentRegistry::Register<CuttingBoard>("CuttingBoard");
    ComponentRegistry::Register<CutOverTime>("CutOverTime");
    // One type for each IngredientKind except None. These names are capitalized, unlike the
    // lower-case kind names in recipe content, and the two sets are kept separately.
    ComponentRegistry::Register<Chicken>("Chicken");
    ComponentRegistry::Register<Lettuce>("Lettuce");
    ComponentRegistry::Register<Tomato>("Tomato");
    ComponentRegistry::Register<Avocado>("Avocado");
    ComponentRegistry::Register<Broccoli>("Broccoli");
    ComponentRegistry::Register<Melon>("Melon");
    ComponentRegistry::Register<Bread>("Bread");
    ComponentRegistry::Register<DroppedBreadButton>("DroppedBreadButton");
    ComponentRegistry::Register<KitchenIngredientFactory>("KitchenIngredientFactory");
    ComponentRegistry::Register<GameCamera>("GameCamera");
    ComponentRegistry::Register<FocusPoint>("FocusPoint");
    ComponentRegistry::Register<BasicSpriteButton>("BasicSpriteButton");
    ComponentRegistry::Register<WorldPositionButton>("WorldPositionButton");
    // The level session's part of the kitchen scene: the recipe set-up, the clock, the ingredient
    // panel and the in-game canvas.
    ComponentRegistry::Register<RecipeManager>("RecipeManager");
    ComponentRegistry::Register<GameTimer>("GameTimer");
    // The panel reaches its rows through references to IngredientListElement, so a layout with a
    // filled panel needs both names.
    ComponentRegistry::Register<IngredientList>("IngredientList");
    ComponentRegistry::Register<IngredientListElement>("IngredientListElement");
    ComponentRegistry::Register<MainGUI>("MainGUI");
    ComponentRegistry::Register<InGameGUI>("InGameGUI");

    using engine::AnimationEvents;
    // An event is registered for a component type as well as a name: this one calls Hand, the next
    // two call Bread.
    AnimationEvents::Register<Hand>("DeActivateAnimator", &Hand::DeActivateAnimator);
    AnimationEvents::Register<Bread>("OnEndOfDropAnimation", &Bread::OnEndOfDropAnimation);
    AnimationEvents::Register<Bread>("DisableAnimator", &Bread::DisableAnimator);
}

}  // namespace Game::Scripts::V2
