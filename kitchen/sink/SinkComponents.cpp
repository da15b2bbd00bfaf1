/*
 * Ties the component types of the sink area to the strings by which layout documents refer to
 * them. One static call performs the registrations, so it has to run before a layout naming one of
 * these components is loaded. The full headers are included because the templates are instantiated
 * on the concrete types.
 */
#include "kitchen/sink/SinkComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/sink/Brush.h"
#include "kitchen/sink/Bubble.h"
#include "kitchen/sink/CleanOverTime.h"
#include "kitchen/sink/CleaningSpray.h"
#include "kitchen/sink/DryingRack.h"
#include "kitchen/sink/FillSinkButton.h"
#include "kitchen/sink/HandSoapBottle.h"
#include "kitchen/sink/LiquidSoap.h"
#include "kitchen/sink/Sink.h"
#include "kitchen/sink/VisualTimer.h"
#include "kitchen/sink/WashFoodButton.h"
#include "kitchen/sink/WashHandsButton.h"
#include "kitchen/sink/Water.h"

namespace Game::Scripts::V2 {

// The string, not the C++ type name, is what a layout refers to. Renaming a class compiles without
// touching it, but changing a string here breaks the layouts that still use the old one.
void SinkComponents::Register() {
    using engine::ComponentRegistry;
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
