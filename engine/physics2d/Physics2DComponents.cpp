/*
 * Registers the two concrete collider types with ComponentRegistry under the names that layout
 * documents use for them.
 */
#include "engine/physics2d/Physics2DComponents.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Physics2DComponents::Register() {
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
}

}  // namespace engine
