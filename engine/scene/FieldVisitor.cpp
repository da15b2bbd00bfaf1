/*
 * Finds the first component on an object that passes a type test, skipping those marked for
 * destruction.
 */
#include "engine/scene/FieldVisitor.h"

#include "engine/scene/SceneObject.h"

namespace engine::detail {

Component* FirstComponentOn(SceneObject& object, bool (*matches)(Object*)) {
    for (const auto& c : object.components())
        if (!c->IsMarkedForDestroy() && matches(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine::detail
