/*
 * Ties each component class to the name the registry knows it by; layout documents use these
 * strings, so they must stay the same if a class is renamed.
 */
#include "kitchen/tracker/TrackerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/tracker/IFSAManager.h"
#include "kitchen/tracker/ReminderBox.h"
#include "kitchen/tracker/ReminderManager.h"

namespace Game::Scripts::V2 {

void TrackerComponents::Register() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<IFSAManager>("IFSAManager");
    ComponentRegistry::Register<ReminderManager>("ReminderManager");
    ComponentRegistry::Register<ReminderBox>("ReminderBox");
}

}  // namespace Game::Scripts::V2
