#pragma once
// Instantiate: clones of objects and prefabs.
//
// A clone copies the subtree: names (the root's with "(Clone)" appended), active flags, layers,
// tags, local transforms, components with their enabled flags and described fields. References among the
// cloned objects point at the clones; references outside stay as they were. The clone's components wake once
// the whole clone exists.
#include "engine/scene/Math.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Without a parent the clone is a root of the active scene at the original's world position,
// rotation and scale; with one it keeps the original's local values, unless
// instantiateInWorldSpace keeps the world ones.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr,
                         bool instantiateInWorldSpace = false);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, float rotation,
                         Transform* parent = nullptr);
// The counterpart of `original` on a clone of its object.
Component* InstantiateComponent(const Component& original, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& original, Transform* parent = nullptr) requires std::is_base_of_v<Component, T> {
    return static_cast<T*>(InstantiateComponent(original, parent));
}

// The prefab's first root object (named as in the document), built under `parent` or at the root
// of the active scene.
// Throws LayoutError for a bad document.
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine
