#pragma once
// SceneObject: a named node of a scene with a transform, an active flag, a layer, a tag and
// components. It is owned by its scene; everything else holds Ref<SceneObject>.
//
// Lookups (GetComponent..., Find) skip components and objects already marked for destruction.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;
class Transform;

class SceneObject final : public Object {
public:
    // A new active object at the root of the active scene, or under `parent` (in its scene).
    static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr);
    // The first active object with this name, or with this path from a root ("Kitchen/Sink"),
    // in the loaded scenes.
    static SceneObject* Find(std::string_view nameOrPath);

    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool IsMarkedForDestroy() const { return markedForDestroy_ || destroyed_; }

    // Adds a component; on an active object it wakes and is enabled at once (unless a scene or
    // prefab is being built). Adding a Transform subclass replaces the object's transform.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(ComponentType::Of<T>()));
    }
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Every component, the transform first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class SceneRuntime;
    friend class Transform;
    SceneObject(std::string name, Scene* scene);

    bool Usable(const Component& c) const { return !c.markedForDestroy_ && !c.destroyed_; }
    // Depth-first visit of this object and its descendants; stops when `visit` returns false.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool markedForDestroy_ = false;
    bool destroyed_ = false;
    int ownerIndex_ = -1;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys at the end of this frame (or of the next one, outside a frame): every OnDisable of the
// object's subtree, then every OnDestroy, both parents before children and components in the
// order added; then its handles resolve to null. Destroying a transform is refused (logged).
void Destroy(SceneObject* object);
void Destroy(Component* component);

// Moves a root object (with its children) to the persistent scene, which single loads keep.
// A child is refused with a warning: its root would drag a whole scene along.
void DontDestroyOnLoad(SceneObject* object);

// --- template definitions -------------------------------------------------------------------

namespace detail {
std::size_t ChildCount(const Transform* t);
SceneObject* ChildObject(const Transform* t, std::size_t index);
SceneObject* ParentObject(const Transform* t);
}  // namespace detail

template <class F>
bool SceneObject::VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (destroyed_ || markedForDestroy_) return true;
    if (!visit(*this)) return false;
    for (std::size_t i = 0, n = detail::ChildCount(transform_); i < n; ++i)
        if (!detail::ChildObject(transform_, i)->VisitSubtree(includeInactive, visit)) return false;
    return true;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (Usable(*c))
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (Usable(*c))
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = detail::ParentObject(o->transform_)) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
