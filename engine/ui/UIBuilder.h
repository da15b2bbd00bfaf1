#pragma once
// Building UI objects from code: a new object with a RectTransform under a parent, placed by
// anchors. The dropdown builds its default option list with it; tests and tools build screens.
#include <string>

#include "engine/scene/Math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::ui {

class RectTransform;

class UIBuilder {
public:
    // A new object with a RectTransform under `parent` (a root of the active scene when null).
    static RectTransform* Create(std::string name, Transform* parent);
    // Point anchors at `anchor` (and pivot), `size` units, at `position` from the anchor.
    static RectTransform* CreateAt(std::string name, Transform* parent, Vector2 anchor, Vector2 position,
                                   Vector2 size);
    // Stretched over the parent with insets.
    static RectTransform* CreateStretched(std::string name, Transform* parent, Vector2 insetMin = {},
                                          Vector2 insetMax = {});
};

}  // namespace engine::ui
