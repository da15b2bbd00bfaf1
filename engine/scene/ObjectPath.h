#pragma once
// Paths that name objects and components in layout documents and written references:
// "Kitchen/Sink" is the object Sink under the root Kitchen; "Kitchen/Sink:Sink" its Sink component.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class RefAccess;
class SceneObject;

class ObjectPath {
public:
    // From the scene root (or from the first of `roots` that is an ancestor, when given).
    static std::string Of(const SceneObject& object, const std::vector<SceneObject*>* roots = nullptr);
    // The object path, ":" and the component's type name.
    static std::string Of(const Component& component, const std::vector<SceneObject*>* roots = nullptr);

    struct Parts {
        std::string_view object;
        std::string_view component;  // empty when the path names an object
    };
    static Parts Split(std::string_view path);

    // The object at `path` below `roots` (first match by name at each level), or nullptr.
    static SceneObject* Find(const std::vector<SceneObject*>& roots, std::string_view path);
    // The same in every loaded scene.
    static SceneObject* FindLoaded(std::string_view path);

    // Points `ref` at what `path` names, below `roots` (nullptr: the loaded scenes). A path
    // without ":Type" gives the object itself, or its first component of the referenced type.
    // Answers "" on success, else what went wrong.
    static std::string Assign(std::string_view path, RefAccess& ref, const std::vector<SceneObject*>* roots);
};

}  // namespace engine
