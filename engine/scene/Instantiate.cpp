/*
 * Copies a live object subtree in two passes. CloneTree first creates the objects and components
 * and records each original with its copy in a CloneMap; Clone then carries the field values over
 * as JSON, using that map to turn references inside the original into references inside the copy.
 * Creating everything first lets a field point at an object later in the tree. A LifecycleBatch
 * spans both passes. Prefabs take another road: their document goes to LayoutLoader.
 */
#include "engine/scene/Instantiate.h"

#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/FieldJsonReader.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// The clones map tells where a reference should now point, so it also holds objects and
// transforms; components lists the pairs whose fields are still to be copied, in creation order.
struct CloneMap {
    std::unordered_map<const Object*, Object*> clones;
    std::vector<std::pair<const Component*, Component*>> components;
};

SceneObject* CloneTree(const SceneObject& source, Transform* parent, Scene* scene, CloneMap& map) {
    SceneObject* clone = SceneRuntime::CreateObject(source.name(), parent ? nullptr : scene, parent);
    clone->SetActive(source.activeSelf());
    clone->SetLayer(source.layer());
    clone->SetTag(source.tag());
    map.clones[&source] = clone;

    const Transform* from = source.transform();
    if (typeid(*from) != typeid(Transform)) {
        // A transform subclass first, so that it is the one that gets the local values.
        Component* replacement = clone->AddComponent(from->type());
        map.components.push_back({from, replacement});
    }
    Transform* to = clone->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    map.clones[from] = to;

    const auto& components = source.components();
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& c = *components[i];
        // A component marked for destruction gets no copy and no map entry, so a reference to it
        // is not redirected.
        if (c.IsMarkedForDestroy()) continue;
        Component* copy = clone->AddComponent(c.type());
        copy->SetEnabled(c.enabled());
        map.clones[&c] = copy;
        map.components.push_back({&c, copy});
    }
    for (const Transform* child : from->children())
        if (!child->gameObject()->IsMarkedForDestroy()) CloneTree(*child->gameObject(), to, nullptr, map);
    return clone;
}

void SetWorld(Transform& t, Vector3 position, float rotation, Vector3 scale) {
    t.SetPosition(position);
    t.SetRotation(rotation);
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    // Local scale is world scale over the parent's: a world scale of 6 under a parent scale of 2
    // is stored as 3. Where the parent's scale is practically zero the value is kept as it is,
    // which avoids dividing by zero.
    auto divide = [](float s, float by) { return std::fabs(by) > 1e-12f ? s / by : s; };
    t.SetLocalScale(
        {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
}

SceneObject* Clone(const SceneObject& original, Transform* parent, bool worldSpace, CloneMap& map) {
    // Opened before the first object is created and closed on return, after the fields are in
    // place or the failed clone has been destroyed.
    LifecycleBatch batch;
    Scene* scene = parent ? nullptr : &SceneManager::GetActiveScene();
    SceneObject* root = CloneTree(original, parent, scene, map);
    try {
        root->SetName(original.name() + "(Clone)");
        const Transform* from = original.transform();
        if (!parent || worldSpace)
            SetWorld(*root->transform(), from->position(), from->rotation(), from->lossyScale());

        // Field values travel through the field description; references are written as handles
        // and read back redirected to the clone when they pointed inside the original.
        auto writeRef = [](const RefAccess& ref) -> json {
            Object* target = ref.Target();
            if (!target) return nullptr;
            return json::array({target->handle().index, target->handle().generation});
        };
        // Only targets found in the map are swapped; for others the handle resolves to the object
        // the original refers to.
        auto readRef = [&map](const json& value, RefAccess& ref, const std::string&) {
            ObjectHandle h{value[0].get<std::uint32_t>(), value[1].get<std::uint32_t>()};
            Object* target = ObjectTable::Resolve(h);
            auto it = map.clones.find(target);
            ref.SetTarget(it != map.clones.end() ? it->second : target);
        };
        std::string document = "clone of \"" + original.name() + "\"";
        for (auto& [from, to] : map.components) {
            json fields = FieldJsonWriter::Write(*from, writeRef);
            FieldJsonReader::Read(fields, *to, document, readRef);
        }
    } catch (...) {
        SceneRuntime::DestroyObjectNow(*root, true);
        throw;
    }
    return root;
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool instantiateInWorldSpace) {
    CloneMap map;
    return Clone(original, parent, instantiateInWorldSpace, map);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, float rotation, Transform* parent) {
    CloneMap map;
    SceneObject* clone = Clone(original, parent, true, map);
    clone->transform()->SetPosition(position);
    clone->transform()->SetRotation(rotation);
    return clone;
}

// The whole object is cloned with its subtree, not the component alone. The result is null when
// the original got no copy, as when it is marked for destruction.
Component* InstantiateComponent(const Component& original, Transform* parent) {
    CloneMap map;
    Clone(*original.gameObject(), parent, false, map);
    auto it = map.clones.find(&original);
    return it == map.clones.end() ? nullptr : static_cast<Component*>(it->second);
}

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab.valid()) return nullptr;
    Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
    // Every root of the prefab is built, though only the first is returned.
    auto roots = LayoutLoader::Build(prefab.document(), scene, parent);
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace engine
