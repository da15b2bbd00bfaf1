/*
 * Owns the scene objects and drives component lifecycles from frame loop callbacks. Refresh
 * compares a component's flags with what it was last told and sends Awake, OnEnable or OnDisable
 * to close the gap; an enabled component waits in the start list, then moves to the update lists
 * once Start has run. Destroy requests are queued by handle and carried out in the cleanup phase.
 * The lists hold raw pointers, so a component must be unscheduled before it is freed, and slots
 * are set to null rather than erased because callbacks may change the lists while they are being
 * walked.
 */
#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <exception>

#include "engine/async/FrameLoop.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// In the three component lists, a component's startIndex_, updateIndex_ or lateUpdateIndex_ is its
// slot, or -1 when it is not listed. Likewise ownerIndex_ is an object's slot in owned.
struct RuntimeState {
    std::vector<std::unique_ptr<SceneObject>> owned;
    std::vector<Component*> starts;
    std::vector<Component*> updates;
    std::vector<Component*> lateUpdates;
    // Null slots in updates; Compact skips its work while this is zero.
    std::size_t updateHoles = 0;
    std::vector<ObjectHandle> destroyQueue;
    std::vector<ObjectHandle> destroying;
    // The dead lists hold things already taken out of use whose memory must outlast the calls
    // still running on them.
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<std::unique_ptr<SceneObject>> deadObjects;
    std::vector<std::unique_ptr<Scene>> deadScenes;
    int batchDepth = 0;
    std::vector<ObjectHandle> batchQueue;
    std::vector<int> hooks;
    bool hooked = false;
    std::size_t lateHoles = 0;
};

RuntimeState& S() {
    static RuntimeState state;
    return state;
}

std::string Describe(const Component& c) {
    std::string name = c.gameObject() ? c.gameObject()->name() : std::string("?");
    return "\"" + name + "\" (" + c.type().name + ")";
}

// A failing notification is logged and the frame goes on, as the rest of the scene must.
template <class F>
void Call(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(Describe(c) + ": " + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(Describe(c) + ": " + what + " failed: unknown exception");
    }
}

// Closes the gaps and rewrites the stored slots: [A, null, B, null, C] becomes [A, B, C], with B
// going from 2 to 1 and C from 4 to 2. It must not run while the list is being walked, since
// entries would move under the loop.
void Compact(std::vector<Component*>& list, std::size_t& holes, int Component::*index) {
    if (holes == 0) return;
    std::size_t j = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->*index = static_cast<int>(j);
        list[j++] = c;
    }
    list.resize(j);
    holes = 0;
}

// Parents are added before their children, which gives destruction its notification order.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform()->children()) CollectSubtree(*child->gameObject(), out);
}

}  // namespace

SceneObject* SceneRuntime::CreateObject(std::string name, Scene* scene, Transform* parent) {
    EnsureHooked();
    auto& s = S();
    // A parent decides the scene even if another one is passed; with neither, the object goes to
    // the active scene.
    Scene* target =
        parent ? parent->gameObject()->scene() : (scene ? scene : &SceneManager::GetActiveScene());
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), target));
    SceneObject* raw = object.get();
    raw->ownerIndex_ = static_cast<int>(s.owned.size());
    s.owned.push_back(std::move(object));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        // Under an inactive parent the object starts inactive, so components added to it do not
        // wake until the hierarchy becomes active.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        target->roots_.push_back(raw);
    }
    return raw;
}

// Takes the object out in constant time by moving the last entry into its slot: disowning A from
// [A, B, C] leaves [C, B] and sets C's index to 0. Returns null if the object is not owned. The
// caller then holds the only ownership, so dropping the result frees the object.
std::unique_ptr<SceneObject> SceneRuntime::Disown(SceneObject& object) {
    auto& owned = S().owned;
    int index = object.ownerIndex_;
    if (index < 0 || index >= static_cast<int>(owned.size()) ||
        owned[static_cast<std::size_t>(index)].get() != &object)
        return nullptr;
    std::unique_ptr<SceneObject> out = std::move(owned[static_cast<std::size_t>(index)]);
    // For the last entry there is nothing to move, and its slot is already empty, so writing an
    // index through it would dereference null.
    if (static_cast<std::size_t>(index) != owned.size() - 1) {
        owned[static_cast<std::size_t>(index)] = std::move(owned.back());
        owned[static_cast<std::size_t>(index)]->ownerIndex_ = index;
    }
    owned.pop_back();
    out->ownerIndex_ = -1;
    return out;
}

// Can be called repeatedly: with no difference between the flags and enabledNotified_, an awoken
// component is told nothing. A component on an inactive object is not awoken, only disabled if it
// had been enabled.
void SceneRuntime::Refresh(Component& c) {
    if (c.pendingBatch_ || c.destroyed_ || c.noLifecycle_) return;
    SceneObject& go = *c.gameObject_;
    if (!go.activeInHierarchy_ || go.destroyed_) {
        if (c.enabledNotified_) Disable(c);
        return;
    }
    if (!c.awoken_) {
        // Set before the call, so a nested Refresh caused by Awake does not wake the component
        // twice.
        c.awoken_ = true;
        Call(c, "Awake", [&] { c.Awake(); });
        // Awake may have deactivated the object or destroyed the scene it is in.
        if (c.destroyed_ || !go.activeInHierarchy_ || go.destroyed_) return;
    }
    if (c.enabled_ && !c.enabledNotified_)
        Enable(c);
    else if (!c.enabled_ && c.enabledNotified_)
        Disable(c);
}

void SceneRuntime::Enable(Component& c) {
    // Set before the callback, so an OnEnable that turns the component off again gets a matching
    // OnDisable. The check afterwards then keeps it out of the lists.
    c.enabledNotified_ = true;
    Call(c, "OnEnable", [&] { c.OnEnable(); });
    if (c.enabledNotified_ && !c.destroyed_) Schedule(c);
}

// The flag and the lists are updated first, so the component gets no more updates even if
// OnDisable throws.
void SceneRuntime::Disable(Component& c) {
    c.enabledNotified_ = false;
    Unschedule(c);
    Call(c, "OnDisable", [&] { c.OnDisable(); });
}

// A component that has not started goes only to the start list; RunUpdate calls this again after
// Start to add it to the update lists. The index checks prevent a second entry.
void SceneRuntime::Schedule(Component& c) {
    auto& s = S();
    if (!c.started_) {
        if (c.startIndex_ < 0) {
            c.startIndex_ = static_cast<int>(s.starts.size());
            s.starts.push_back(&c);
        }
        return;
    }
    if (!c.updateUnused_ && c.updateIndex_ < 0) {
        c.updateIndex_ = static_cast<int>(s.updates.size());
        s.updates.push_back(&c);
    }
    if (!c.lateUpdateUnused_ && c.lateUpdateIndex_ < 0) {
        c.lateUpdateIndex_ = static_cast<int>(s.lateUpdates.size());
        s.lateUpdates.push_back(&c);
    }
}

// Slots are emptied in place because this can run inside RunUpdate or RunLateUpdate, and erasing
// would shift the indices of other components. The start list needs no hole count, as it is
// cleared whole after each pass.
void SceneRuntime::Unschedule(Component& c) {
    auto& s = S();
    if (c.startIndex_ >= 0) {
        s.starts[static_cast<std::size_t>(c.startIndex_)] = nullptr;
        c.startIndex_ = -1;
    }
    if (c.updateIndex_ >= 0) {
        s.updates[static_cast<std::size_t>(c.updateIndex_)] = nullptr;
        c.updateIndex_ = -1;
        ++s.updateHoles;
    }
    if (c.lateUpdateIndex_ >= 0) {
        s.lateUpdates[static_cast<std::size_t>(c.lateUpdateIndex_)] = nullptr;
        c.lateUpdateIndex_ = -1;
        ++s.lateHoles;
    }
}

// Works in two passes: the flags of the whole subtree are settled first, then the changed objects
// are notified, so callbacks see a consistent hierarchy. If A is switched off while its child B
// has activeSelf_ false, only A is recorded, because B was inactive already.
void SceneRuntime::RefreshHierarchy(SceneObject& root) {
    std::vector<ObjectHandle> changed;
    Transform* parent = root.transform_->parent_;
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    auto walk = [&](auto& self, SceneObject& o, bool above) -> void {
        bool now = o.activeSelf_ && above;
        if (now != o.activeInHierarchy_) {
            o.activeInHierarchy_ = now;
            // Handles are kept instead of pointers, since a notification may destroy an object
            // further down the list.
            changed.push_back(o.handle());
        }
        for (Transform* child : o.transform_->children_) self(self, *child->gameObject(), now);
    };
    walk(walk, root, parentActive);
    // Notifications may change the hierarchy again; each one is brought in line with the state
    // at the time it runs.
    for (ObjectHandle h : changed) {
        auto* o = static_cast<SceneObject*>(ObjectTable::Resolve(h));
        if (!o) continue;
        // Indexing with a fresh size each turn tolerates callbacks that add components and make
        // the vector reallocate.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            Refresh(c);
            if (!o->activeInHierarchy_) StopRoutines(c);
        }
    }
}

void SceneRuntime::StopRoutines(Component& c) {
    c.StopAllRoutines();
}

void SceneRuntime::DropUpdate(Component& c) {
    // Keeps Schedule from listing the component again when it is next enabled.
    c.updateUnused_ = true;
    if (c.updateIndex_ < 0) return;
    S().updates[static_cast<std::size_t>(c.updateIndex_)] = nullptr;
    c.updateIndex_ = -1;
    ++S().updateHoles;
}

void SceneRuntime::DropLateUpdate(Component& c) {
    c.lateUpdateUnused_ = true;
    if (c.lateUpdateIndex_ < 0) return;
    S().lateUpdates[static_cast<std::size_t>(c.lateUpdateIndex_)] = nullptr;
    c.lateUpdateIndex_ = -1;
    ++S().lateHoles;
}

void SceneRuntime::MarkForDestroy(SceneObject& object) {
    if (object.markedForDestroy_ || object.destroyed_) return;
    // The mark hides the object from lookups at once, while its notifications wait for the cleanup
    // phase. It also makes a repeated Destroy do nothing.
    object.markedForDestroy_ = true;
    S().destroyQueue.push_back(object.handle());
    EnsureHooked();
}

void SceneRuntime::MarkForDestroy(Component& c) {
    // The object relies on its transform for its place in the hierarchy, so the transform can only
    // go together with the object.
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("Destroy: the transform of \"" + c.name() +
                   "\" cannot be destroyed; destroy the object instead");
        return;
    }
    if (c.markedForDestroy_ || c.destroyed_) return;
    c.markedForDestroy_ = true;
    S().destroyQueue.push_back(c.handle());
    EnsureHooked();
}

// Destroys a subtree in stages: OnDisable, OnDestroy, unlinking, handle release, then freeing.
// With deferFree the memory moves to the graveyard, so code still running on these objects can
// return; otherwise it is freed before this function ends.
void SceneRuntime::DestroyObjectNow(SceneObject& root, bool deferFree) {
    if (root.destroyed_) return;
    auto& s = S();
    std::vector<SceneObject*> all;
    std::vector<SceneObject*> batch;
    CollectSubtree(root, batch);
    // Callbacks may create children under dying objects: those go too, in a further round.
    while (!batch.empty()) {
        // The whole round is flagged before any callback runs, so SetActive, AddComponent and
        // Refresh on these objects no longer start notifications.
        for (SceneObject* o : batch) o->destroyed_ = true;
        for (SceneObject* o : batch)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.enabledNotified_) Disable(c);
                StopRoutines(c);
            }
        // A separate pass, so no OnDestroy of this round runs before the last OnDisable.
        for (SceneObject* o : batch)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.destroyed_) continue;
                c.destroyed_ = true;
                // A component that never woke is not told of its end.
                if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
            }
        all.insert(all.end(), batch.begin(), batch.end());
        batch.clear();
        // A child created by a callback is not flagged yet, which is how it is found here. The
        // rounds end once no callback has left a new one.
        for (SceneObject* o : all)
            for (Transform* child : o->transform_->children_)
                if (!child->gameObject()->destroyed_) CollectSubtree(*child->gameObject(), batch);
    }
    // Unlink from whatever stays alive: a live parent, or the scene's roots.
    for (SceneObject* o : all) {
        // Only links to survivors are cut; those inside the dying subtree vanish with it. This
        // reads parents, so nothing may be freed before the loop is done.
        Transform* t = o->transform_;
        if (t->parent_) {
            if (!t->parent_->gameObject()->destroyed_) std::erase(t->parent_->children_, t);
        } else if (o->scene_) {
            std::erase(o->scene_->roots_, o);
        }
    }
    // Handles are released only after the callbacks, so they still resolve during OnDisable and
    // OnDestroy.
    for (SceneObject* o : all) {
        for (auto& c : o->components_) {
            Unschedule(*c);
            ObjectTable::Release(*c);
        }
        ObjectTable::Release(*o);
    }
    for (SceneObject* o : all) {
        auto owned = Disown(*o);
        if (deferFree && owned) s.deadObjects.push_back(std::move(owned));
    }
}

void SceneRuntime::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledNotified_) Disable(c);
    StopRoutines(c);
    c.destroyed_ = true;
    if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    // OnDisable may have caused the component to be enabled and listed again, so it is taken out
    // once more before its memory goes.
    Unschedule(c);
    ObjectTable::Release(c);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Ownership is moved out before the erase, so the destructor runs when the component list
        // is already consistent.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void SceneRuntime::BeginBatch() {
    ++S().batchDepth;
}

// Only the outermost call wakes anything, once all objects of the batch exist. The depth is
// already zero by then, so a component added from an Awake wakes at once unless a new batch is
// open.
void SceneRuntime::EndBatch() {
    auto& s = S();
    if (--s.batchDepth > 0) return;
    s.batchDepth = 0;
    while (!s.batchQueue.empty()) {
        // A component waking here may build (and wake) more objects through a batch of its own.
        std::vector<ObjectHandle> queue = std::move(s.batchQueue);
        s.batchQueue.clear();
        for (ObjectHandle h : queue) {
            auto* o = dynamic_cast<SceneObject*>(ObjectTable::Resolve(h));
            if (!o) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                // An object is queued once per component added. With three, the first entry wakes
                // all three and the other two find nothing pending.
                if (!c.pendingBatch_) continue;
                c.pendingBatch_ = false;
                Refresh(c);
            }
        }
    }
}

bool SceneRuntime::InBatch() {
    return S().batchDepth > 0;
}

void SceneRuntime::QueueBatch(SceneObject& object) {
    S().batchQueue.push_back(object.handle());
}

// Expects an object without a parent, since only the roots lists are changed. The whole subtree
// then gets the new scene pointer, which CreateObject relies on when placing later children.
void SceneRuntime::MoveRootToScene(SceneObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    if (root.scene_) std::erase(root.scene_->roots_, &root);
    scene.roots_.push_back(&root);
    SetSceneOfSubtree(root, &scene);
}

void SceneRuntime::SetSceneOfSubtree(SceneObject& root, Scene* scene) {
    root.scene_ = scene;
    for (Transform* child : root.transform_->children_) SetSceneOfSubtree(*child->gameObject(), scene);
}

void SceneRuntime::BuryComponent(std::unique_ptr<Component> component) {
    S().deadComponents.push_back(std::move(component));
}

void SceneRuntime::BuryScene(std::unique_ptr<Scene> scene) {
    S().deadScenes.push_back(std::move(scene));
}

// Registers the four frame callbacks once. Creating an object or marking something for destruction
// calls this, so the loop is hooked before there is work for it.
void SceneRuntime::EnsureHooked() {
    auto& s = S();
    if (s.hooked) return;
    s.hooked = true;
    // The static initialiser runs once per process, so repeated hooking does not pile up reset
    // listeners.
    static const bool watchingResets = [] {
        // A reset of the frame loop drops our callbacks: put them back if we were hooked.
        FrameLoop::OnReset([] {
            auto& state = S();
            bool was = state.hooked;
            state.hooks.clear();
            state.hooked = false;
            if (was) EnsureHooked();
        });
        return true;
    }();
    (void)watchingResets;
    s.hooks.push_back(FrameLoop::Add(FramePhase::EarlyUpdate, [] { SceneManager::RunOperations(); }));
    s.hooks.push_back(FrameLoop::Add(FramePhase::Update, [] { RunUpdate(); }));
    s.hooks.push_back(FrameLoop::Add(FramePhase::LateUpdate, [] { RunLateUpdate(); }));
    s.hooks.push_back(FrameLoop::Add(FramePhase::Cleanup, [] { RunCleanup(); }));
}

void SceneRuntime::RunUpdate() {
    auto& s = S();
    // Start runs before the first Update, also for components that Start itself enabled.
    for (std::size_t i = 0; i < s.starts.size(); ++i) {
        Component* c = s.starts[i];
        if (!c) continue;
        // The slot and index are cleared before Start, so the component no longer refers to a list
        // that is about to be emptied.
        s.starts[i] = nullptr;
        c->startIndex_ = -1;
        if (!c->enabledNotified_ || c->started_ || c->destroyed_) continue;
        c->started_ = true;
        Call(*c, "Start", [c] { c->Start(); });
        // With started_ set this adds it to the update lists. The update count is taken after this
        // loop, so its first Update comes in the same frame.
        if (c->enabledNotified_ && !c->destroyed_) Schedule(*c);
    }
    s.starts.clear();

    // The count is fixed up front: a started component re-enabled by an Update is appended past n
    // and runs from the next frame. With five entries, a sixth added meanwhile waits.
    const std::size_t n = s.updates.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = s.updates[i];
        if (!c) continue;
        Call(*c, "Update", [c] { c->Update(); });
    }
    Compact(s.updates, s.updateHoles, &Component::updateIndex_);
}

void SceneRuntime::RunLateUpdate() {
    auto& s = S();
    const std::size_t n = s.lateUpdates.size();
    // Components started earlier in this frame are already listed, so they get LateUpdate in the
    // same frame too.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = s.lateUpdates[i];
        if (!c) continue;
        Call(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    Compact(s.lateUpdates, s.lateHoles, &Component::lateUpdateIndex_);
}

void SceneRuntime::RunCleanup() {
    auto& s = S();
    while (!s.destroyQueue.empty()) {
        // Swapping lets callbacks queue more destruction without touching the list being walked;
        // the outer loop handles those requests in the same cleanup.
        std::swap(s.destroyQueue, s.destroying);
        for (ObjectHandle h : s.destroying) {
            Object* o = ObjectTable::Resolve(h);
            // The target may have gone already, for example a child queued along with its parent.
            if (!o) continue;
            if (auto* object = dynamic_cast<SceneObject*>(o))
                DestroyObjectNow(*object, false);
            else if (auto* component = dynamic_cast<Component*>(o))
                DestroyComponentNow(*component);
        }
        s.destroying.clear();
    }
    ReleaseGraveyard();
}

void SceneRuntime::ReleaseGraveyard() {
    auto& s = S();
    if (s.deadComponents.empty() && s.deadObjects.empty() && s.deadScenes.empty()) return;
    // Objects before their scenes; moved out first because destructors may not re-enter.
    auto components = std::move(s.deadComponents);
    auto objects = std::move(s.deadObjects);
    auto scenes = std::move(s.deadScenes);
    s.deadComponents.clear();
    s.deadObjects.clear();
    s.deadScenes.clear();
    components.clear();
    objects.clear();
    scenes.clear();
}

void SceneRuntime::Reset() {
    auto& s = S();
    for (int id : s.hooks) FrameLoop::Remove(id);
    s.hooks.clear();
    s.hooked = false;
    // The lists are emptied before the objects are freed, as they hold raw pointers to the
    // components.
    s.starts.clear();
    s.updates.clear();
    s.lateUpdates.clear();
    s.updateHoles = s.lateHoles = 0;
    s.destroyQueue.clear();
    s.destroying.clear();
    s.batchQueue.clear();
    s.batchDepth = 0;
    // Anything no scene held any more goes without notifications.
    auto leftovers = std::move(s.owned);
    s.owned.clear();
    for (auto& o : leftovers) {
        // Handles are released while the objects still exist; the memory goes only after the loop.
        for (auto& c : o->components_) ObjectTable::Release(*c);
        ObjectTable::Release(*o);
    }
    leftovers.clear();
    ReleaseGraveyard();
}

std::size_t SceneRuntime::ObjectCount() {
    return S().owned.size();
}

// Counts filled slots only, because holes stay in the list until the next Compact.
std::size_t SceneRuntime::UpdateListSize() {
    auto& u = S().updates;
    return static_cast<std::size_t>(
        std::count_if(u.begin(), u.end(), [](Component* c) { return c != nullptr; }));
}

}  // namespace engine
