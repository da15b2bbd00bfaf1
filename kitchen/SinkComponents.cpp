/*
 * Ties a name string to each component class of the washing area, so that a layout document can
 * ask for one by name. Register is one run of calls that keeps no state of its own; the strings
 * are what such documents must spell exactly. Pan and Plate go into the sink too, but are
 * registered in StationComponents.
 */
#include "kitchen/SinkComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/Brush.h"
#include "kitchen/Bubble.h"
#include "kitchen/CleanOverTime.h"
#include "kitchen/CleaningSpray.h"
#include "kitchen/DryingRack.h"
#include "kitchen/FillSinkButton.h"
#include "kitchen/HandSoapBottle.h"
#include "kitchen/LiquidSoap.h"
#include "kitchen/Sink.h"
#include "kitchen/VisualTimer.h"
#include "kitchen/WashFoodButton.h"
#include "kitchen/WashHandsButton.h"
#include "kitchen/Water.h"

namespace Game::Scripts::V2 {

void SinkComponents::Register() {
    using engine::ComponentRegistry;
    // A new component needs its own line here and its header above.
    ComponentRegistry::Register<Sink>("Sink");
    ComponentRegistry::Register<Water>("Water");
    ComponentRegistry::Register<Bubble>("Bubble");
    ComponentRegistry::Register<LiquidSoap>("LiquidSoap");
    ComponentRegistry::Register<HandSoapBottle>("HandSoapBottle");
    ComponentRegistry::Register<FillSinkButton>("FillSinkButton");
    ComponentRegistry::Register<WashHandsButton>("WashHandsButton");
    ComponentRegistry::Register<WashFoodButton>("WashFoodButton");
    ComponentRegistry::Register<DryingRack>("DryingRack");
    ComponentRegistry::Register<CleanOverTime>("CleanOverTime");
    ComponentRegistry::Register<Brush>("Brush");
    ComponentRegistry::Register<CleaningSpray>("CleaningSpray");
    ComponentRegistry::Register<VisualTimer>("VisualTimer");
}

}  // namespace Game::Scripts::V2
