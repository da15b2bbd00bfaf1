/*
 * Forwards to SceneRuntime for creating a root object and to ObjectPath for searching this scene's
 * roots.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

SceneObject* Scene::CreateObject(std::string name) {
    return SceneRuntime::CreateObject(std::move(name), this, nullptr);
}

SceneObject* Scene::Find(std::string_view path) const {
    return ObjectPath::Find(roots_, path);
}

}  // namespace engine
