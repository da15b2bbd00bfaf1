/*
 * Binds the component classes for cooking, serving and throwing away to the name strings under
 * which layouts refer to them, in a flat list with one call per class.
 */
#include "kitchen/StationComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/CountertopWithBread.h"
#include "kitchen/Fridge.h"
#include "kitchen/Pan.h"
#include "kitchen/Plate.h"
#include "kitchen/ServeFoodButton.h"
#include "kitchen/Stove.h"
#include "kitchen/Thermometer.h"
#include "kitchen/TrashBreadButton.h"
#include "kitchen/TrashCan.h"

namespace Game::Scripts::V2 {

void StationComponents::Register() {
    using engine::ComponentRegistry;
    // Each string repeats its class name; changing one breaks documents that still use the old
    // spelling.
    ComponentRegistry::Register<Fridge>("Fridge");
    ComponentRegistry::Register<CountertopWithBread>("CountertopWithBread");
    ComponentRegistry::Register<Pan>("Pan");
    ComponentRegistry::Register<Stove>("Stove");
    ComponentRegistry::Register<Thermometer>("Thermometer");
    ComponentRegistry::Register<Plate>("Plate");
    ComponentRegistry::Register<ServeFoodButton>("ServeFoodButton");
    ComponentRegistry::Register<TrashCan>("TrashCan");
    ComponentRegistry::Register<TrashBreadButton>("TrashBreadButton");
}

}  // namespace Game::Scripts::V2
