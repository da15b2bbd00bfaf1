#pragma once
// Scene: a set of root objects loaded together (from a layout document or a builder function) and
// unloaded together. Scenes are owned by the SceneManager; a Scene& stays valid until the end of
// the frame in which the scene is unloaded.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Index in the build list, or -1.
    int buildIndex() const { return buildIndex_; }
    // Unique per loaded scene for the life of the process.
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // The scene of DontDestroyOnLoad objects.
    bool isPersistent() const { return persistent_; }

    const std::vector<SceneObject*>& GetRootGameObjects() const { return roots_; }
    std::size_t rootCount() const { return roots_.size(); }

    // A new active object at the root of this scene.
    SceneObject* CreateObject(std::string name);
    // The object at a path of names from a root ("Kitchen/Sink"), inactive ones included.
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneManager;
    friend struct SceneManagerAccess;
    friend class SceneRuntime;
    friend class Transform;
    Scene(std::string name, int buildIndex, int handle)
        : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

    std::string name_;
    int buildIndex_;
    int handle_;
    bool loaded_ = true;
    bool persistent_ = false;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
