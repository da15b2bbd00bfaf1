/*
 * Gives the component registry one string per station class, so that a layout document can name
 * the component it wants; it keeps no state of its own.
 */
#include "kitchen/stations/StationComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/stations/CountertopWithBread.h"
#include "kitchen/stations/Fridge.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Plate.h"
#include "kitchen/stations/ServeFoodButton.h"
#include "kitchen/stations/Stove.h"
#include "kitchen/stations/Thermometer.h"
#include "kitchen/stations/TrashBreadButton.h"
#include "kitchen/stations/TrashCan.h"

namespace Game::Scripts::V2 {

void StationComponents::Register() {
    using engine::ComponentRegistry;
    // Each string is what documents are matched against: renaming a class may change the template
    // argument, but a changed string would leave existing layouts asking for an unknown name.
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
