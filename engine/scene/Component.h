#pragma once
// Component: the behaviour attached to a scene object. The engine calls, in this order:
//
//   Awake      once, when the object is first active (even if the component is disabled)
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, in the first frame it is enabled, before its first Update
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable  each time it stops being enabled or active (also before OnDestroy)
//   OnDestroy  once, when it is destroyed (only if it was ever woken)
//
// An exception thrown by one of these is logged with the object's name; the frame goes on.
// Components created while a scene or prefab is being built are woken only when the whole of
// it exists, with its field values and references set.
//
// Routines: StartRoutine runs a frame-stepped coroutine owned by this component. Its routines stop
// when the component is destroyed or its object becomes inactive; disabling the component alone
// does not stop them. Starting one on an inactive object is an error (logged) and starts nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/PointerEventData.h"

namespace engine {

class FieldVisitor;
class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    SceneObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The object's name.
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and its OnEnable has run.
    bool isActiveAndEnabled() const { return enabledNotified_; }
    // Destroy() was called on it or its object; it goes at the end of the frame.
    bool IsMarkedForDestroy() const;

    const ComponentType& type() const { return *type_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    Routine StartRoutine(std::function<Task<void>()> body);
    void StopRoutine(Routine& routine);
    void StopAllRoutines();

    // Describes the authored fields, in declaration order. An override calls its base class's
    // Fields first.
    virtual void Fields(FieldVisitor& visitor);

    // Pointer handlers, called by the input system (and by components forwarding an event).
    virtual void OnPointerDown(PointerEventData& eventData);
    virtual void OnPointerUp(PointerEventData& eventData);
    virtual void OnPointerClick(PointerEventData& eventData);
    virtual void OnBeginDrag(PointerEventData& eventData);
    virtual void OnDrag(PointerEventData& eventData);
    virtual void OnEndDrag(PointerEventData& eventData);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions of Update and LateUpdate take the component off the per-frame lists:
    // a component pays for a frame call only if it overrides them. Do not call them from an
    // override.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class SceneRuntime;

    SceneObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::vector<Routine> routines_;
    int updateIndex_ = -1;
    int lateUpdateIndex_ = -1;
    int startIndex_ = -1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledNotified_ = false;
    bool started_ = false;
    bool pendingBatch_ = false;
    bool markedForDestroy_ = false;
    bool destroyed_ = false;
    bool updateUnused_ = false;
    bool lateUpdateUnused_ = false;
    bool noLifecycle_ = false;
};

}  // namespace engine

// The templates above forward to SceneObject; defining a component should need one include.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
