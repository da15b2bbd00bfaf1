#pragma once
// SceneManager: loads scenes by name or build-list index, singly (replacing every loaded scene
// except the persistent one) or additively, at once or over frames.
//
// A scene name is found as a builder registered with RegisterScene, else as the layout document
// "scenes/<name>" among the packaged resources (resources/scenes/<name>.json).
//
// LoadScene builds the scene inside the call: the scenes it replaces are destroyed first (their
// OnDisable and OnDestroy run then; their memory is released at the end of the frame, so the
// caller's own object stays usable until then); the new objects wake once all of them exist.
// The new scene of a single load becomes the active scene; an additive load leaves it unchanged.
// sceneLoaded is raised after the new objects woke, sceneUnloaded after a scene's objects were
// destroyed. Objects created without a scene go to the active scene ("Untitled" if none).
//
// Builder functions and objects they create: the builder gets the new Scene; components it adds
// wake after it returns, with the field values it set.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Notifier.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void SetBuildList(std::vector<std::string> sceneNames);
    static const std::vector<std::string>& BuildList();
    static void RegisterScene(std::string name, Builder builder);
    // A builder or a layout document exists for this name.
    static bool HasScene(std::string_view name);

    // Throws LayoutError for an unknown scene or a bad document (nothing of it stays loaded).
    static Scene& LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene& LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static SceneLoadOperation LoadSceneAsync(std::string_view name,
                                             LoadSceneMode mode = LoadSceneMode::Single);
    static SceneLoadOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects now (memory released at the end of the frame). The persistent
    // scene cannot be unloaded.
    static bool UnloadScene(Scene& scene);
    static SceneLoadOperation UnloadSceneAsync(Scene& scene);
    // A new empty scene, loaded additively.
    static Scene& CreateScene(std::string name);

    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    // Loaded scenes in load order, not counting the persistent one.
    static int sceneCount();
    static Scene& GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene* GetSceneByHandle(int handle);
    // The scene of DontDestroyOnLoad objects (created on first use).
    static Scene& PersistentScene();

    static Notifier<Scene&, LoadSceneMode>& sceneLoaded();
    static Notifier<Scene&>& sceneUnloaded();

    // Visits every object of the loaded scenes (persistent scene last), roots in order, depth
    // first, inactive ones included, skipping those marked for destruction. Stops at false.
    static void ForEachObject(const std::function<bool(SceneObject&)>& visit);

    // Destroys every scene and object (their OnDisable/OnDestroy run), forgets builders, the build
    // list, listeners and pending operations. Tests call it between cases; never call it from
    // inside a frame. (A FrameLoop::Reset alone keeps the scenes and re-adds their callbacks.)
    static void Reset();

private:
    friend class SceneRuntime;
    static void RunOperations();
};

// The first component of type T in the loaded scenes, inactive objects included.
template <class T>
T* FindFirstObjectByType() {
    T* found = nullptr;
    SceneManager::ForEachObject([&](SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// Every component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindObjectsByType(bool includeInactive = true) {
    std::vector<T*> out;
    SceneManager::ForEachObject([&](SceneObject& o) {
        if (includeInactive || o.activeInHierarchy())
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine
