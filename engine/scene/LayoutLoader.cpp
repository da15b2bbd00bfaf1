/*
 * Turns layout documents into live objects and back. Read finds a packaged document and hands its
 * text to Parse; Build checks the outer shape, then lets a Builder create the objects depth first,
 * each with its components before its children. References are only queued on the way and are
 * resolved by path after the last object exists. A failure anywhere in that work destroys the
 * roots made so far and is thrown on as an error. Write walks the live objects the other way and
 * leaves out values that equal the defaults.
 */
#include "engine/scene/LayoutLoader.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "engine/json/Json.h"
#include "engine/platform/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldJsonReader.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/Layers.h"
#include "engine/scene/LayoutError.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The "transform" member of an object.
struct TransformValues {
    Vector3 position;
    float rotation = 0.0f;
    Vector3 scale = Vector3::one();
    // Both the reader in BuildObject and the writer in WriteObject go through this, so the member
    // names agree in both directions.
    void Fields(FieldVisitor& v) {
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
    }
};

std::string Indexed(const std::string& base, std::size_t index) {
    return base + "[" + std::to_string(index) + "]";
}

// Holds the state of building one document. BuildObject is called for each top-level entry, then
// ResolveReferences once. The document and scene are kept by reference and must outlive the
// builder.
class Builder {
public:
    Builder(const LayoutLoader::Document& document, Scene& scene) : doc_(document), scene_(scene) {}

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field,
                           const std::string& detail) const {
        throw LayoutError(doc_.name, objectPath, field, detail);
    }

    // An unlisted member is an error, so a misspelt name is not silently ignored. The prefix
    // places it in the message: "components[1]." and "enable" give the field
    // "components[1].enable".
    void CheckMembers(const Json& j, std::initializer_list<std::string_view> allowed,
                      const std::string& objectPath, const std::string& prefix) const {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                Fail(objectPath, prefix + it.key(), "unknown member");
    }

    // Recurses for the children and throws at the first fault, leaving the cleaning up to Build.
    // parentPath is empty for a top-level entry even when parent is given, so paths in messages
    // start at the document's own roots.
    SceneObject* BuildObject(const Json& e, Transform* parent, const std::string& parentPath,
                             std::size_t index, bool topLevel) {
        // Until the name is known to be usable, messages locate the object by position, such as
        // "Kitchen/children[2]"; after that they use its name, as in "Kitchen/Sink".
        std::string where =
            parentPath.empty() ? Indexed("objects", index) : parentPath + "/" + Indexed("children", index);
        if (!e.is_object()) Fail(where, "", "expected an object, found " + DescribeJson(e));
        auto nameIt = e.find("name");
        if (nameIt == e.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
            Fail(where, "name", "every object needs a non-empty \"name\" text");
        std::string name = nameIt->get<std::string>();
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        CheckMembers(e, {"name", "active", "layer", "tag", "transform", "components", "children"}, path, "");

        SceneObject* object =
            parent ? SceneRuntime::CreateObject(name, nullptr, parent) : scene_.CreateObject(name);
        // Recorded before any later check can throw, so that Build can destroy a half-built root.
        // Children are not recorded, since they hang below one.
        if (topLevel) created.push_back(object);

        if (auto it = e.find("active"); it != e.end()) {
            if (!it->is_boolean()) Fail(path, "active", "expected true or false, found " + DescribeJson(*it));
            object->SetActive(it->get<bool>());
        }
        if (auto it = e.find("layer"); it != e.end()) {
            // An unknown name and a value of the wrong kind both leave -1, so the one range check
            // below also catches them.
            int layer = -1;
            if (it->is_number_integer())
                layer = it->get<int>();
            else if (it->is_string())
                layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0 || layer >= Layers::kCount)
                Fail(path, "layer",
                     "expected a layer number from 0 to 31 or a layer name, found " + DescribeJson(*it));
            object->SetLayer(layer);
        }
        if (auto it = e.find("tag"); it != e.end()) {
            if (!it->is_string()) Fail(path, "tag", "expected a string, found " + DescribeJson(*it));
            object->SetTag(it->get<std::string>());
        }
        if (auto it = e.find("transform"); it != e.end()) {
            TransformValues values;
            try {
                // The reader does not know which object it is reading for, so its error is caught
                // and thrown again with the path; the field "position" becomes
                // "transform.position".
                FieldJsonReader::Read(*it, values, doc_.name);
            } catch (const LayoutError& error) {
                Fail(path, error.field().empty() ? "transform" : "transform." + error.field(),
                     error.detail());
            }
            Transform* t = object->transform();
            t->SetLocalPosition(values.position);
            t->SetLocalRotation(values.rotation);
            t->SetLocalScale(values.scale);
        }
        if (auto it = e.find("components"); it != e.end()) {
            if (!it->is_array()) Fail(path, "components", "expected an array, found " + DescribeJson(*it));
            for (std::size_t k = 0; k < it->size(); ++k) BuildComponent(*object, (*it)[k], path, k);
        }
        if (auto it = e.find("children"); it != e.end()) {
            if (!it->is_array()) Fail(path, "children", "expected an array, found " + DescribeJson(*it));
            for (std::size_t k = 0; k < it->size(); ++k)
                BuildObject((*it)[k], object->transform(), path, k, false);
        }
        return object;
    }

    void BuildComponent(SceneObject& object, const Json& c, const std::string& path, std::size_t index) {
        std::string where = Indexed("components", index);
        if (!c.is_object()) Fail(path, where, "expected an object, found " + DescribeJson(c));
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string())
            Fail(path, where + ".type", "every component needs a \"type\" text");
        std::string typeName = typeIt->get<std::string>();
        CheckMembers(c, {"type", "enabled", "fields"}, path, where + ".");
        // Only the plain type is refused; a transform subclass under its own type name passes, and
        // WriteObject writes it that way.
        if (typeName == "Transform")
            Fail(path, where,
                 "the transform is given by the object's \"transform\" member, not as a component");
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) Fail(path, where + ".type", "unknown component type \"" + typeName + "\"");

        Component* component = object.AddComponent(*type);
        if (!component) Fail(path, where, "the component could not be added");
        if (auto it = c.find("enabled"); it != c.end()) {
            if (!it->is_boolean())
                Fail(path, typeName + ".enabled", "expected true or false, found " + DescribeJson(*it));
            component->SetEnabled(it->get<bool>());
        }
        auto fieldsIt = c.find("fields");
        if (fieldsIt == c.end()) return;
        // The target may stand later in the document, so the text is queued with a clone of the
        // accessor, which has to last until ResolveReferences. The error here leaves the object
        // path empty because the catch below adds it, together with the type name: "tap" on a Sink
        // is reported as "Sink.tap".
        auto deferRef = [&, typeName](const Json& value, RefAccess& ref, const std::string& fieldPath) {
            if (!value.is_string())
                throw LayoutError(doc_.name, "", fieldPath,
                                  "expected a reference path or null, found " + DescribeJson(value));
            pending_.push_back({ref.Clone(), value.get<std::string>(), path, typeName + "." + fieldPath});
        };
        try {
            FieldJsonReader reader(*fieldsIt, doc_.name, deferRef);
            component->Fields(reader);
            reader.Finish();
        } catch (const LayoutError& error) {
            Fail(path, error.field().empty() ? typeName : typeName + "." + error.field(), error.detail());
        }
    }

    // References are resolved once every object of the document exists.
    void ResolveReferences() {
        for (auto& p : pending_) {
            // An empty answer means the reference was set; otherwise it is the text of the error.
            // Paths are looked up from the document's own roots.
            std::string error = ObjectPath::Assign(p.path, *p.ref, &created);
            if (!error.empty()) Fail(p.objectPath, p.field, error);
        }
    }

    // Top-level objects in document order: the result of Build, the starting points for reference
    // paths, and the list to destroy on failure.
    std::vector<SceneObject*> created;

private:
    // path names the target; objectPath and field name the referring place and serve only the
    // error message.
    struct PendingRef {
        std::unique_ptr<RefAccess> ref;
        std::string path;
        std::string objectPath;
        std::string field;
    };

    const LayoutLoader::Document& doc_;
    Scene& scene_;
    std::vector<PendingRef> pending_;
};

// The counterpart of BuildObject. Active state, layer 0, the tag "Untagged", enabled components
// and empty lists are left out; the transform is written even when it holds default values.
Json WriteObject(const SceneObject& object, const std::vector<SceneObject*>& roots) {
    Json j = Json::object();
    j["name"] = object.name();
    if (!object.activeSelf()) j["active"] = false;
    if (object.layer() != 0) j["layer"] = object.layer();
    if (object.tag() != "Untagged") j["tag"] = object.tag();
    const Transform* t = object.transform();
    TransformValues values{t->localPosition(), t->localRotation(), t->localScale()};
    j["transform"] = FieldJsonWriter::Write(values);

    // A null target fails both casts and is written as null.
    auto refWriter = [&roots](const RefAccess& ref) -> Json {
        Object* target = ref.Target();
        if (auto* o = dynamic_cast<SceneObject*>(target)) return ObjectPath::Of(*o, &roots);
        if (auto* c = dynamic_cast<Component*>(target)) return ObjectPath::Of(*c, &roots);
        return nullptr;
    };
    Json components = Json::array();
    for (const auto& c : object.components()) {
        if (c->IsMarkedForDestroy()) continue;
        const Component& component = *c;
        // The "transform" member already covers a plain transform. A subclass still needs an entry
        // here, or its type and own fields would be lost.
        if (&component == object.transform() && typeid(component) == typeid(Transform)) continue;
        Json entry = Json::object();
        entry["type"] = c->type().name;
        if (!c->enabled()) entry["enabled"] = false;
        Json fields = FieldJsonWriter::Write(*c, refWriter);
        if (!fields.empty()) entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) j["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : t->children())
        if (!child->gameObject()->IsMarkedForDestroy())
            children.push_back(WriteObject(*child->gameObject(), roots));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace

LayoutLoader::Document LayoutLoader::Read(std::string_view resourcePath) {
    std::string fallbackName = std::string(resourcePath) + ".json";
    auto full = Resources::FullPath(resourcePath);
    if (!full)
        throw LayoutError(fallbackName, "", "", "no such layout document among the packaged resources");
    // With an error code, relative does not throw when the path cannot be worked out; messages
    // then show the full path instead.
    std::error_code ec;
    auto relative = std::filesystem::relative(*full, Resources::Root(), ec);
    std::string name = ec || relative.empty() ? full->string() : relative.generic_string();
    auto text = Resources::ReadText(resourcePath);
    if (!text) throw LayoutError(name, "", "", "the document cannot be read");
    return Parse(*text, std::move(name));
}

LayoutLoader::Document LayoutLoader::Parse(std::string_view text, std::string name) {
    try {
        return {ParseOrderedJson(text, name), name};
    } catch (const JsonError& e) {
        std::string detail = e.Line() > 0 ? "line " + std::to_string(e.Line()) + ", column " +
                                                std::to_string(e.Column()) + ": " + e.Detail()
                                          : e.Detail();
        throw LayoutError(name, "", "", detail);
    }
}

std::vector<SceneObject*> LayoutLoader::Build(const Document& document, Scene& scene, Transform* parent) {
    const Json& j = document.json;
    // These shape checks come before anything is created, so they need no clean-up.
    if (!j.is_object())
        throw LayoutError(document.name, "", "", "a layout document is an object with an \"objects\" array");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") throw LayoutError(document.name, "", it.key(), "unknown member");
    auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array())
        throw LayoutError(document.name, "", "objects", "a layout document needs an \"objects\" array");

    // Declared outside the try block so that it is still open while the catch destroys a failed
    // build.
    LifecycleBatch batch;
    // A parent's scene takes precedence over the scene argument.
    Builder builder(document, parent ? *parent->gameObject()->scene() : scene);
    try {
        for (std::size_t i = 0; i < objects->size(); ++i)
            builder.BuildObject((*objects)[i], parent, "", i, true);
        builder.ResolveReferences();
    } catch (...) {
        for (SceneObject* o : builder.created) SceneRuntime::DestroyObjectNow(*o, true);
        throw;
    }
    return builder.created;
}

nlohmann::ordered_json LayoutLoader::Write(const std::vector<SceneObject*>& roots) {
    Json objects = Json::array();
    for (const SceneObject* root : roots) objects.push_back(WriteObject(*root, roots));
    Json doc = Json::object();
    doc["objects"] = std::move(objects);
    return doc;
}

}  // namespace engine
