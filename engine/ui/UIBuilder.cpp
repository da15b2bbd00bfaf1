/*
 * Creates objects that carry a RectTransform; the two placing variants build on Create and differ
 * only in how they set the anchors.
 */
#include "engine/ui/UIBuilder.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UIBuilder::Create(std::string name, Transform* parent) {
    SceneObject* o = SceneObject::Create(std::move(name), parent);
    // A child takes its parent's layer; without a parent the layer is left as created.
    if (parent) o->SetLayer(parent->gameObject()->layer());
    return o->AddComponent<RectTransform>();
}

RectTransform* UIBuilder::CreateAt(std::string name, Transform* parent, Vector2 anchor, Vector2 position,
                                   Vector2 size) {
    RectTransform* rt = Create(std::move(name), parent);
    // Equal anchors make the size delta the size itself. With anchor and pivot (1, 1), position
    // (-10, -10) puts the top right corner 10 units inside the parent's.
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* UIBuilder::CreateStretched(std::string name, Transform* parent, Vector2 insetMin,
                                          Vector2 insetMax) {
    RectTransform* rt = Create(std::move(name), parent);
    rt->Stretch(insetMin, insetMax);
    return rt;
}

}  // namespace engine::ui
