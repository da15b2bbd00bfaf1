/*
 * Registers three component classes under strings spelled like the classes; the strings are
 * separate literals, so renaming a class does not change its registered name.
 */
#include "kitchen/TrackerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "kitchen/IFSAManager.h"
#include "kitchen/ReminderBox.h"
#include "kitchen/ReminderManager.h"

namespace Game::Scripts::V2 {

void TrackerComponents::Register() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<IFSAManager>("IFSAManager");
    ComponentRegistry::Register<ReminderManager>("ReminderManager");
    ComponentRegistry::Register<ReminderBox>("ReminderBox");
}

}  // namespace Game::Scripts::V2
