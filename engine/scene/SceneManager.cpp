/*
 * Loads, tracks and unloads scenes, all through one static state that owns every scene. Immediate
 * loads and queued ones meet in the same two steps: FindSource picks a builder or a layout
 * document, then Activate builds the scene, makes it active when needed and unloads the others for
 * a single load. Async requests only join a queue, and RunOperations has to be called over later
 * frames to move them on, strictly from the front. The persistent scene is held apart from the
 * ordinary list, so single loads and most lookups pass it by.
 */
#include "engine/scene/SceneManager.h"

#include <deque>
#include <map>
#include <optional>

#include "engine/async/Time.h"
#include "engine/platform/LaterResources.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/scene/LayoutError.h"
#include "engine/scene/LayoutLoader.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// After FindSource exactly one member is set. The builder pointer refers into the builders map, so
// it is used at once and not kept across frames.
struct Source {
    const SceneManager::Builder* builder = nullptr;
    std::optional<LayoutLoader::Document> document;
};

}  // namespace

// The scene manager's way into Scene's private state.
struct SceneManagerAccess {
    static std::unique_ptr<Scene> Make(std::string name, int buildIndex, int handle, bool persistent) {
        // The constructor is private and open to this friend, but not to std::make_unique, hence
        // the plain new.
        std::unique_ptr<Scene> scene(new Scene(std::move(name), buildIndex, handle));
        scene->persistent_ = persistent;
        return scene;
    }
    static void SetUnloaded(Scene& scene) { scene.loaded_ = false; }
};

// Scenes sit behind unique_ptr so that a Scene& survives growth of the vector. Handles start at 1,
// so an operation's default sceneHandle of 0 matches no scene.
struct SceneManagerState {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<std::string> buildList;
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    Notifier<Scene&, LoadSceneMode> loaded;
    Notifier<Scene&> unloaded;
    std::deque<SceneLoadOperation> operations;
    int nextHandle = 1;
};

namespace {

SceneManagerState& S() {
    static SceneManagerState state;
    return state;
}

int BuildIndexOf(std::string_view name) {
    auto& list = S().buildList;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

// Throws at the call itself, so an async load by a bad index throws to its caller instead of
// returning a faulted operation.
std::string NameAtIndex(int buildIndex) {
    auto& list = S().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
        throw LayoutError("", "", "",
                          "no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
                              std::to_string(list.size()) + ")");
    return list[static_cast<std::size_t>(buildIndex)];
}

Source FindSource(std::string_view name) {
    Source source;
    auto& builders = S().builders;
    // A registered builder wins over a layout document of the same name.
    if (auto it = builders.find(name); it != builders.end()) {
        source.builder = &it->second;
        return source;
    }
    std::string resource = "scenes/" + std::string(name);
    if (!Resources::Exists(resource))
        throw LayoutError(resource + ".json", "", "",
                          "no scene named \"" + std::string(name) + "\" (no builder and no layout document)");
    source.document = LayoutLoader::Read(resource);
    return source;
}

Scene& AddScene(std::string name) {
    auto& s = S();
    // Looked up before the name is moved into the scene.
    int index = BuildIndexOf(name);
    auto scene = SceneManagerAccess::Make(std::move(name), index, s.nextHandle++, false);
    Scene& ref = *scene;
    s.scenes.push_back(std::move(scene));
    return ref;
}

std::unique_ptr<Scene> TakeScene(Scene& scene) {
    auto& list = S().scenes;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &scene) {
            auto owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    return nullptr;
}

void DestroyObjectsOf(Scene& scene) {
    // A copy, because destroying a root may change the scene's own list during the loop.
    auto roots = scene.GetRootGameObjects();
    for (SceneObject* root : roots) SceneRuntime::DestroyObjectNow(*root, true);
}

// The scene is marked unloaded first, so an UnloadScene call made while its objects are destroyed
// is refused. It then leaves the list before sceneUnloaded handlers run, so lookups no longer find
// it, while `owned` keeps the reference they receive valid. Burial comes last for the same reason.
void UnloadNow(Scene& scene, bool notify) {
    auto& s = S();
    SceneManagerAccess::SetUnloaded(scene);
    DestroyObjectsOf(scene);
    auto owned = TakeScene(scene);
    if (s.active == &scene) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
    if (notify) s.unloaded.Invoke(scene);
    if (owned) SceneRuntime::BuryScene(std::move(owned));
}

// Builds the scene, then (single) unloads the others, then wakes the new objects: a failure
// leaves the scenes loaded before untouched.
Scene& Activate(std::string name, LoadSceneMode mode, Source& source) {
    auto& s = S();
    Scene* previousActive = s.active;
    Scene& scene = AddScene(std::move(name));
    // Set before building, so that code in a builder which asks for the active scene gets the new
    // one. An additive load takes over only when no scene is active.
    if (mode == LoadSceneMode::Single || !s.active) s.active = &scene;
    {
        LifecycleBatch batch;
        try {
            if (source.builder)
                (*source.builder)(scene);
            else if (source.document)
                LayoutLoader::Build(*source.document, scene);
        } catch (...) {
            // Undoes the load much as UnloadNow would, but without a sceneUnloaded notification,
            // and puts back the earlier active scene. The others have not been touched yet, since
            // they are unloaded only after a successful build.
            SceneManagerAccess::SetUnloaded(scene);
            DestroyObjectsOf(scene);
            auto owned = TakeScene(scene);
            s.active = previousActive;
            if (owned) SceneRuntime::BuryScene(std::move(owned));
            throw;
        }
        if (mode == LoadSceneMode::Single) {
            // Collected first, because UnloadNow erases from s.scenes and would invalidate a loop
            // over it.
            std::vector<Scene*> others;
            for (auto& other : s.scenes)
                if (other.get() != &scene) others.push_back(other.get());
            for (Scene* other : others) UnloadNow(*other, true);
        }
    }
    // Runs after the batch has closed, so for a single load every sceneUnloaded comes before this
    // sceneLoaded.
    s.loaded.Invoke(scene, mode);
    return scene;
}

}  // namespace

void SceneManager::SetBuildList(std::vector<std::string> sceneNames) {
    S().buildList = std::move(sceneNames);
}

const std::vector<std::string>& SceneManager::BuildList() {
    return S().buildList;
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
    S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    // Looks in the same two places as FindSource but does not read the document, so true is no
    // promise that the load succeeds.
    return S().builders.count(name) > 0 || Resources::Exists("scenes/" + std::string(name));
}

Scene& SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    SceneRuntime::EnsureHooked();
    // An unknown name or unreadable document throws here, before any scene is added or unloaded.
    Source source = FindSource(name);
    return Activate(std::string(name), mode, source);
}

Scene& SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return LoadScene(NameAtIndex(buildIndex), mode);
}

SceneLoadOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    SceneRuntime::EnsureHooked();
    auto state = std::make_shared<SceneLoadOperation::State>();
    state->kind = SceneLoadOperation::Kind::Load;
    state->sceneName = std::string(name);
    state->mode = mode;
    state->requestFrame = Time::frameCount();
    SceneLoadOperation op(state);
    // The queue's copy and the caller's share one state, which is how the caller sees progress and
    // can hold back activation.
    S().operations.push_back(op);
    return op;
}

SceneLoadOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return LoadSceneAsync(NameAtIndex(buildIndex), mode);
}

bool SceneManager::UnloadScene(Scene& scene) {
    if (scene.isPersistent() || !scene.isLoaded()) {
        Log::Error("UnloadScene: \"" + scene.name() + "\" is not a loaded scene that can be unloaded");
        return false;
    }
    UnloadNow(scene, true);
    return true;
}

SceneLoadOperation SceneManager::UnloadSceneAsync(Scene& scene) {
    SceneRuntime::EnsureHooked();
    auto state = std::make_shared<SceneLoadOperation::State>();
    state->kind = SceneLoadOperation::Kind::Unload;
    state->sceneName = scene.name();
    // The handle is kept, not the reference: if the scene is gone when the operation runs, the
    // lookup gives null and the operation faults.
    state->sceneHandle = scene.handle();
    state->requestFrame = Time::frameCount();
    SceneLoadOperation op(state);
    S().operations.push_back(op);
    return op;
}

void SceneManager::RunOperations() {
    auto& ops = S().operations;
    while (!ops.empty()) {
        // A copy, so the state behind `st` outlives pop_front.
        SceneLoadOperation op = ops.front();
        auto& st = *op.state_;
        // Nothing completes in the frame it was asked for.
        if (st.requestFrame == Time::frameCount()) return;
        // Leaves the queue and sets `done` before completing, so that awaiters find a finished
        // operation. Callers then continue with the next one: a failure does not block the queue.
        auto fail = [&](std::exception_ptr failure) {
            ops.pop_front();
            st.done = true;
            Log::Error("Scene operation on \"" + st.sceneName +
                       "\" failed: " + TaskFailures::Describe(failure));
            st.completion.SetException(failure);
        };
        if (st.kind == SceneLoadOperation::Kind::Unload) {
            Scene* scene = GetSceneByHandle(st.sceneHandle);
            if (!scene || scene->isPersistent()) {
                fail(std::make_exception_ptr(std::logic_error("the scene is not loaded")));
                continue;
            }
            UnloadNow(*scene, true);
            ops.pop_front();
            st.progress = 1.0f;
            st.done = true;
            st.completion.SetResult();
            continue;
        }
        if (!st.prepared && !LaterResources::Ready()) {
            // Resources still on their way (the browser's second package): the queue waits.
            LaterResources::Request();
            // Waiting fills the range below 0.9, the value that means prepared: a resource
            // progress of 0.5 shows as 0.45.
            st.progress = 0.9f * LaterResources::Progress();
            return;
        }
        if (!st.prepared) {
            try {
                // Reads the document ahead of activation and reports a missing scene early. For a
                // builder nothing is stored; it is looked up again at activation, when the
                // registration may have changed.
                Source prepared = FindSource(st.sceneName);
                if (prepared.document) {
                    st.document = std::move(prepared.document->json);
                    st.documentName = std::move(prepared.document->name);
                }
            } catch (...) {
                fail(std::current_exception());
                continue;
            }
            st.prepared = true;
            st.progress = 0.9f;
        }
        // `prepared` stays set, so later calls skip the reading and return here until activation
        // is allowed. Unloads queued behind it wait too.
        if (!st.allowSceneActivation) return;  // the queue waits behind it
        Source source;
        if (st.document) {
            source.document = LayoutLoader::Document{std::move(*st.document), st.documentName};
            st.document.reset();
        } else {
            try {
                source = FindSource(st.sceneName);
            } catch (...) {
                fail(std::current_exception());
                continue;
            }
        }
        try {
            // The operation is still at the front meanwhile. Requests made by builders or handlers
            // go to the back, so the pop_front below removes the right entry.
            Scene& scene = Activate(st.sceneName, st.mode, source);
            st.sceneHandle = scene.handle();
        } catch (...) {
            fail(std::current_exception());
            continue;
        }
        ops.pop_front();
        st.progress = 1.0f;
        st.done = true;
        st.completion.SetResult();
    }
}

Scene& SceneManager::CreateScene(std::string name) {
    auto& s = S();
    Scene& scene = AddScene(std::move(name));
    if (!s.active) s.active = &scene;
    return scene;
}

Scene& SceneManager::GetActiveScene() {
    auto& s = S();
    // With no active scene the oldest one in the list takes over, or an empty "Untitled" is added,
    // so callers always get a scene.
    if (!s.active) s.active = s.scenes.empty() ? &AddScene("Untitled") : s.scenes.front().get();
    return *s.active;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.isLoaded() || scene.isPersistent()) return false;
    S().active = &scene;
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(S().scenes.size());
}

Scene& SceneManager::GetSceneAt(int index) {
    // at() throws std::out_of_range for a bad index; a negative one converts to a huge value and
    // throws as well.
    return *S().scenes.at(static_cast<std::size_t>(index));
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : S().scenes)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& scene : S().scenes)
        if (scene->buildIndex() == buildIndex && buildIndex >= 0) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) {
    auto& s = S();
    for (auto& scene : s.scenes)
        if (scene->handle() == handle) return scene.get();
    // Unlike the lookups by name and build index, this one also finds the persistent scene.
    if (s.persistent && s.persistent->handle() == handle) return s.persistent.get();
    return nullptr;
}

Scene& SceneManager::PersistentScene() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = SceneManagerAccess::Make("DontDestroyOnLoad", -1, s.nextHandle++, true);
    }
    return *s.persistent;
}

Notifier<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    return S().loaded;
}
Notifier<Scene&>& SceneManager::sceneUnloaded() {
    return S().unloaded;
}

namespace {
bool VisitTree(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
    // True means carry on: an object marked for destroy is skipped with its subtree, yet its
    // siblings are still visited. False from `visit` ends the whole walk.
    if (o.IsMarkedForDestroy()) return true;
    if (!visit(o)) return false;
    const auto& children = o.transform()->children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!VisitTree(*children[i]->gameObject(), visit)) return false;
    return true;
}
bool VisitScene(Scene& scene, const std::function<bool(SceneObject&)>& visit) {
    // This is the live list, walked by index with the size read again each step, so roots added by
    // `visit` do not break the loop.
    const auto& roots = scene.GetRootGameObjects();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (!VisitTree(*roots[i], visit)) return false;
    return true;
}
}  // namespace

void SceneManager::ForEachObject(const std::function<bool(SceneObject&)>& visit) {
    auto& s = S();
    for (std::size_t i = 0; i < s.scenes.size(); ++i)
        if (!VisitScene(*s.scenes[i], visit)) return;
    if (s.persistent) VisitScene(*s.persistent, visit);
}

void SceneManager::Reset() {
    auto& s = S();
    // Queue and handlers go first, so the teardown below notifies no sceneUnloaded listener.
    s.operations.clear();
    s.loaded.Clear();
    s.unloaded.Clear();
    // OnDestroy handlers may create objects (a singleton asked for its instance): a few rounds
    // catch those, and whatever is left is released without notifications.
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (auto& scene : s.scenes) {
            // Counted before destroying. Normally round one empties the scenes and round two finds
            // no roots and stops; objects created during a round cost one more.
            any = any || scene->rootCount() > 0;
            DestroyObjectsOf(*scene);
        }
        if (s.persistent) {
            any = any || s.persistent->rootCount() > 0;
            DestroyObjectsOf(*s.persistent);
        }
        if (!any) break;
    }
    s.active = nullptr;
    for (auto& scene : s.scenes) SceneRuntime::BuryScene(std::move(scene));
    s.scenes.clear();
    if (s.persistent) SceneRuntime::BuryScene(std::move(s.persistent));
    s.buildList.clear();
    s.builders.clear();
    SceneRuntime::Reset();
}

}  // namespace engine
