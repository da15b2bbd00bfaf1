/*
 * Computes what the groups on an object and its ancestors add up to by climbing the parent chain.
 * The three static queries share that climb and differ in how they combine: alphas multiply, while
 * the two flags must hold in each visited group. With no group found, the result is opaque and
 * allowed.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"

namespace engine::ui {
namespace {

// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const SceneObject& object, F&& visit) {
    // The stop takes effect after the whole object is done, so its other enabled groups still
    // count. An ignoring group at 0.5 below a parent at 0.2 yields 0.5, not 0.1.
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts(); });
    return allowed;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    Component::Fields(v);
    // Goes through the setter so that a visited value is clamped to 0..1.
    float a = alpha_;
    v.Field("alpha", a);
    SetAlpha(a);
    v.Field("interactable", interactable_);
    v.Field("blocksRaycasts", blocksRaycasts_);
    v.Field("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace engine::ui
