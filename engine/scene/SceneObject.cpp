/*
 * Builds scene nodes and passes changes to them on to SceneRuntime, which owns the objects and
 * sends the component notifications. A node is born with a Transform in its first component slot,
 * and a Transform subclass added later takes over that slot. Activation, added components and
 * destruction set flags or lists here, while waking, enabling and freeing happen in the runtime.
 * Name lookups walk the loaded scenes through SceneManager.
 */
#include "engine/scene/SceneObject.h"

#include <typeinfo>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {
// SceneObject.h only forward-declares Transform, so its templates walk the hierarchy through these
// functions, compiled where Transform is complete.
std::size_t ChildCount(const Transform* t) {
    return t->childCount();
}
SceneObject* ChildObject(const Transform* t, std::size_t index) {
    return t->children()[index]->gameObject();
}
SceneObject* ParentObject(const Transform* t) {
    return t->parent() ? t->parent()->gameObject() : nullptr;
}
}  // namespace detail

// The transform is wired by hand because AddComponent compares against an existing transform_.
// Linking into a parent or the scene's roots is left to SceneRuntime::CreateObject.
SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    ObjectTable::Register(*this);
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform->type_ = &ComponentType::Of<Transform>();
    transform->noLifecycle_ = true;  // a plain transform has nothing to be told
    ObjectTable::Register(*transform);
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return SceneRuntime::CreateObject(std::move(name), nullptr, parent);
}

// "Kitchen/Sink" splits into the root name "Kitchen" and the rest "Sink", which that root's
// transform resolves. An inactive or missing match lets the search go on to the next root of the
// same name.
SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    SceneObject* found = nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        auto slash = nameOrPath.find('/');
        std::string_view first = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        SceneManager::ForEachObject([&](SceneObject& o) {
            if (o.transform()->parent() || o.name() != first) return true;
            Transform* t = o.transform()->Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            return found == nullptr;
        });
        return found;
    }
    SceneManager::ForEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.name() == nameOrPath) found = &o;
        return found == nullptr;
    });
    return found;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Only the object's own flag changes here; RefreshHierarchy derives activeInHierarchy_ for the
    // subtree. A destroyed object skips that, so no further notifications start from it.
    activeSelf_ = active;
    if (!destroyed_) SceneRuntime::RefreshHierarchy(*this);
}

Component* SceneObject::AddComponent(const ComponentType& type) {
    if (destroyed_) {
        Log::Error("AddComponent: \"" + name_ + "\" is destroyed; " + type.name + " was not added");
        return nullptr;
    }
    std::unique_ptr<Component> component = type.create();
    component->gameObject_ = this;
    component->type_ = &type;
    ObjectTable::Register(*component);
    Component* raw = component.get();
    if (auto* replacement = dynamic_cast<Transform*>(raw)) {
        // The exact types are compared: the same type keeps the existing transform, a different
        // one replaces it.
        if (typeid(*replacement) == typeid(*transform_)) {
            Log::Warning("AddComponent: \"" + name_ + "\" already has a " + type.name);
            return transform_;
        }
        replacement->TakeOver(*transform_);
        std::unique_ptr<Component> previous = std::move(components_.front());
        components_.front() = std::move(component);
        transform_ = replacement;
        // The old transform's handle stops resolving now, but its memory stays until the graveyard
        // is released, so raw pointers held by running code do not dangle yet.
        ObjectTable::Release(*previous);
        SceneRuntime::BuryComponent(std::move(previous));
    } else {
        components_.push_back(std::move(component));
    }
    if (SceneRuntime::InBatch()) {
        // Refresh ignores the component until EndBatch clears this flag, which gives a builder
        // time to set its fields before Awake.
        raw->pendingBatch_ = true;
        SceneRuntime::QueueBatch(*this);
    } else {
        SceneRuntime::Refresh(*raw);
    }
    return raw;
}

void Destroy(SceneObject* object) {
    if (object) SceneRuntime::MarkForDestroy(*object);
}

void Destroy(Component* component) {
    if (component) SceneRuntime::MarkForDestroy(*component);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object || object->IsMarkedForDestroy()) return;
    if (object->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad: \"" + object->name() +
                     "\" is not a root object; it stays in its scene");
        return;
    }
    SceneRuntime::MoveRootToScene(*object, SceneManager::PersistentScene());
}

}  // namespace engine
