#pragma once
// CanvasGroup: fades and locks a whole part of the UI. Its values cascade to everything below it:
// the opacity drawn is the product of the group alphas above an element, an element is
// interactable only if every group above allows it, and it catches the pointer only if every group
// above blocks raycasts. A group with ignoreParentGroups stops the cascade there.
//
//     Tweens::To(group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, 0.0f, 0.4f);
#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // The cascaded values for an object: over its own groups and those of its ancestors (enabled
    // groups on active objects only).
    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);

    void Fields(FieldVisitor& visitor) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
