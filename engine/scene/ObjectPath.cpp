/*
 * Writes the path of an object or component and resolves such a path again. Of climbs the parents
 * to collect names; Split cuts off the component part, and Find walks back down from a set of
 * roots. Assign joins these steps to fill a reference, reporting failure as text instead of
 * throwing.
 */
#include "engine/scene/ObjectPath.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

std::string ObjectPath::Of(const SceneObject& object, const std::vector<SceneObject*>* roots) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o;) {
        chain.push_back(o);
        // The listed root is itself part of the path, so the result can be given to Find with the
        // same roots.
        if (roots && std::find(roots->begin(), roots->end(), o) != roots->end()) break;
        Transform* parent = o->transform()->parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    std::string path;
    // The chain was collected from the object upwards, so it is read backwards to put the root
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
    }
    return path;
}

std::string ObjectPath::Of(const Component& component, const std::vector<SceneObject*>* roots) {
    return Of(*component.gameObject(), roots) + ":" + component.type().name;
}

ObjectPath::Parts ObjectPath::Split(std::string_view path) {
    // The last colon divides the path: "A:B:Sink" gives the object "A:B" and the component "Sink".
    // Both parts are views into the caller's text and must not outlive it.
    auto colon = path.rfind(':');
    if (colon == std::string_view::npos) return {path, {}};
    return {path.substr(0, colon), path.substr(colon + 1)};
}

SceneObject* ObjectPath::Find(const std::vector<SceneObject*>& roots, std::string_view path) {
    auto slash = path.find('/');
    // Without a slash, substr takes the whole path as the root's name.
    std::string_view first = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->IsMarkedForDestroy() || root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        // When the rest is not below this root, the loop goes on, as another root may have the
        // same name.
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

SceneObject* ObjectPath::FindLoaded(std::string_view path) {
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (SceneObject* o = Find(SceneManager::GetSceneAt(i).GetRootGameObjects(), path)) return o;
    // The persistent scene is not counted by sceneCount, so it needs its own search, and it comes
    // last.
    return Find(SceneManager::PersistentScene().GetRootGameObjects(), path);
}

std::string ObjectPath::Assign(std::string_view path, RefAccess& ref,
                               const std::vector<SceneObject*>* roots) {
    std::string quoted = "\"" + std::string(path) + "\"";
    auto parts = Split(path);
    SceneObject* object = roots ? Find(*roots, parts.object) : FindLoaded(parts.object);
    if (!object) return "dangling reference " + quoted + ": no such object";
    Object* target = nullptr;
    if (!parts.component.empty()) {
        const ComponentType* type = ComponentRegistry::Find(parts.component);
        if (!type) return "reference " + quoted + " names an unknown component type";
        for (const auto& c : object->components())
            if (!c->IsMarkedForDestroy() && type->matches(*c)) {
                target = c.get();
                break;
            }
        if (!target)
            return "dangling reference " + quoted + ": the object has no " + std::string(parts.component);
    } else {
        // Without a component name the reference's own type decides: the object itself, or
        // whatever FindOn picks on it.
        target = ref.RefersToObject() ? static_cast<Object*>(object) : ref.FindOn(*object);
        if (!target) return "dangling reference " + quoted + ": the object has no " + ref.TargetTypeName();
    }
    // A component named in the path may exist and still be of the wrong type for this reference.
    if (!ref.SetTarget(target)) return "reference " + quoted + " is not a " + ref.TargetTypeName();
    return {};
}

}  // namespace engine
