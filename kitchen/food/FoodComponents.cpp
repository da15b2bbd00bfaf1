/*
 * Ties the food classes and two Bread methods to the text names by which layout documents and
 * animation clips refer to them. Register has to run before a document or clip that uses one of
 * these names is put to use.
 */
#include "kitchen/food/FoodComponents.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/ComponentRegistry.h"
#include "kitchen/food/Avocado.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Broccoli.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/CutOverTime.h"
#include "kitchen/food/DroppedBreadButton.h"
#include "kitchen/food/KitchenIngredientFactory.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/food/Melon.h"
#include "kitchen/food/Tomato.h"

namespace Game::Scripts::V2 {

void FoodComponents::Register() {
    using engine::ComponentRegistry;
    // The text is the key, apart from the C++ class name: renaming a class leaves documents
    // working, while changing the text breaks those that use the old one.
    ComponentRegistry::Register<CutOverTime>("CutOverTime");
    ComponentRegistry::Register<Chicken>("Chicken");
    ComponentRegistry::Register<Lettuce>("Lettuce");
    ComponentRegistry::Register<Tomato>("Tomato");
    ComponentRegistry::Register<Avocado>("Avocado");
    ComponentRegistry::Register<Broccoli>("Broccoli");
    ComponentRegistry::Register<Melon>("Melon");
    ComponentRegistry::Register<Bread>("Bread");
    ComponentRegistry::Register<DroppedBreadButton>("DroppedBreadButton");
    ComponentRegistry::Register<KitchenIngredientFactory>("KitchenIngredientFactory");

    using engine::AnimationEvents;
    // Clip events carry just a method name, so each is bound here to its member function.
    AnimationEvents::Register<Bread>("OnEndOfDropAnimation", &Bread::OnEndOfDropAnimation);
    AnimationEvents::Register<Bread>("DisableAnimator", &Bread::DisableAnimator);
}

}  // namespace Game::Scripts::V2
