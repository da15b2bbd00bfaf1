#pragma once
// The machinery under scene objects and components (not for game code): ownership of objects,
// the lifecycle state machine, the per-frame lists, deferred destruction and build batches.
//
// Per-frame lists hold raw pointers with holes: a component leaving a list mid-frame leaves a
// null that is squeezed out after the pass, so a frame never allocates and never reorders.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ObjectTable.h"

namespace engine {

class Component;
class Scene;
class SceneObject;
class Transform;

class SceneRuntime {
public:
    static SceneObject* CreateObject(std::string name, Scene* scene, Transform* parent);

    // Brings a component's notifications in line with its state (woken, enabled, active).
    static void Refresh(Component& component);
    // After an object's active flag or parent changed: recomputes activeInHierarchy below it
    // and notifies what changed, parents first.
    static void RefreshHierarchy(SceneObject& root);

    static void MarkForDestroy(SceneObject& object);
    static void MarkForDestroy(Component& component);
    // Runs the destruction of a subtree now. With deferFree the memory stays until the end of
    // the frame (a scene unloaded from inside a component's code).
    static void DestroyObjectNow(SceneObject& object, bool deferFree);

    // While a batch is open, components created are woken only when the outermost batch ends.
    static void BeginBatch();
    static void EndBatch();
    static bool InBatch();
    static void QueueBatch(SceneObject& object);

    static void StopRoutines(Component& component);
    // Called by the base Update / LateUpdate: the component has none, so it leaves the list.
    static void DropUpdate(Component& component);
    static void DropLateUpdate(Component& component);
    // Moves a root object and its subtree to another scene's roots.
    static void MoveRootToScene(SceneObject& root, Scene& scene);
    static void SetSceneOfSubtree(SceneObject& root, Scene* scene);
    // Keeps a component that was replaced until the end of the frame.
    static void BuryComponent(std::unique_ptr<Component> component);

    // Frame passes (registered with the frame loop on first use).
    static void EnsureHooked();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunCleanup();

    // Releases whatever is left (after the SceneManager destroyed every scene) and unhooks.
    static void Reset();
    static void BuryScene(std::unique_ptr<Scene> scene);
    static void ReleaseGraveyard();

    // Counts for tests and diagnostics.
    static std::size_t ObjectCount();
    static std::size_t UpdateListSize();

private:
    friend class SceneObject;
    static void Schedule(Component& component);
    static void Unschedule(Component& component);
    static void Enable(Component& component);
    static void Disable(Component& component);
    static void DestroyComponentNow(Component& component);
    static std::unique_ptr<SceneObject> Disown(SceneObject& object);
};

// Opens a build batch for its scope.
class LifecycleBatch {
public:
    LifecycleBatch() { SceneRuntime::BeginBatch(); }
    ~LifecycleBatch() { SceneRuntime::EndBatch(); }
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;
};

}  // namespace engine
