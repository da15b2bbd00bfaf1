#pragma once
// Layout documents: scenes and prefabs as data (format in resources/scenes/README.md).
//
//   {"objects": [{"name": "Kitchen", "transform": {"position": [0, 0, 0]},
//                 "components": [{"type": "Sink", "fields": {"tap": "Kitchen/Tap"}}],
//                 "children": [...]}]}
//
// Building creates every object and component, sets field values, resolves references by path
// (relative to the document's roots), and only then wakes the components. Any error is a
// LayoutError naming the document, the object path and the field, and nothing of the document
// remains.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;
class SceneObject;
class Transform;

class LayoutLoader {
public:
    struct Document {
        nlohmann::ordered_json json;
        std::string name;  // for messages: "scenes/Demo.json"
    };

    // A packaged document by resource path ("scenes/Demo" → resources/scenes/Demo.json).
    static Document Read(std::string_view resourcePath);
    static Document Parse(std::string_view text, std::string name);

    // Builds the document's objects at the roots of `scene`, or under `parent` (in its scene).
    // Answers the new root objects in document order.
    static std::vector<SceneObject*> Build(const Document& document, Scene& scene,
                                           Transform* parent = nullptr);

    // These objects and their subtrees as a layout document (references as paths among them).
    static nlohmann::ordered_json Write(const std::vector<SceneObject*>& roots);
};

}  // namespace engine
