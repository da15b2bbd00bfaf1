/*
 * Ties the cat, its discard button, the indicator and the falling bread to their registry names,
 * and makes DroppedBread::DropBread callable from animation events.
 */
#include "kitchen/cat/DistractionComponents.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/ComponentRegistry.h"
#include "kitchen/cat/CatDiscardButton.h"
#include "kitchen/cat/DisturbanceIcon.h"
#include "kitchen/cat/DroppedBread.h"
#include "kitchen/cat/MirrelCat.h"

namespace Game::Scripts::V2 {

void DistractionComponents::Register() {
    using engine::ComponentRegistry;
    // DroppedBreadButton is named with the bread, in InteractionComponents.
    ComponentRegistry::Register<MirrelCat>("MirrelCat");
    ComponentRegistry::Register<CatDiscardButton>("CatDiscardButton");
    ComponentRegistry::Register<DisturbanceIcon>("DisturbanceIcon");
    ComponentRegistry::Register<DroppedBread>("DroppedBread");

    // The string is the event's name: renaming the method alone leaves it valid, but changing the
    // string breaks clips that use it.
    engine::AnimationEvents::Register<DroppedBread>("DropBread", &DroppedBread::DropBread);
}

}  // namespace Game::Scripts::V2
