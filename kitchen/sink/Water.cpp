/*
 * Moves one water layer between a drained height and the height it was authored at. Awake measures
 * the authored height and hides the layer; Rise and Sink then share a single tween handle, so the
 * latest call decides where the layer goes.
 */
#include "kitchen/sink/Water.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"

namespace Game::Scripts::V2 {

void Water::Fields(engine::FieldVisitor& v) {
    v.Field("emptyPos", emptyPos);
    v.Field("filledPos", filledPos);
    v.Field("trans", trans);
}

engine::Transform* Water::Trans() const {
    if (auto* t = trans.Get()) return t;
    return transform();
}

void Water::Awake() {
    engine::Transform* t = Trans();
    trans = t;
    // Must be read before the layer is lowered, since Rise and IsRisen both use this height as
    // their target.
    startPos = t->localPosition();
    engine::Vector3 drained = startPos;
    drained.y = kDrainedLocalY;
    t->SetLocalPosition(drained);
    // Hidden by its picture, not by deactivating: a layer authored inactive would otherwise wake
    // in the middle of its first rise and drop straight back down.
    if (auto* sr = t->GetComponent<engine::SpriteRenderer>()) sr->SetEnabled(false);
}

engine::Tween Water::Rise(float duration) {
    engine::Transform* t = Trans();
    // Stops a drain still in progress, which would otherwise pull the same y the other way.
    move_.Kill();
    if (auto* sr = t->GetComponent<engine::SpriteRenderer>()) sr->SetEnabled(true);
    move_ = engine::Tweens::MoveLocalY(*t, startPos.y, duration);
    return move_;
}

engine::Tween Water::Sink(float duration) {
    move_.Kill();
    move_ = engine::Tweens::MoveLocalY(*Trans(), kDrainedLocalY, duration);
    return move_;
}

bool Water::IsRisen() const {
    const auto* sr = Trans()->GetComponent<engine::SpriteRenderer>();
    // The tolerance absorbs rounding at the end of the tween: with a target of 0.5, a y of 0.4995
    // counts as risen and 0.498 does not. A layer whose picture is disabled is not risen, whatever
    // its height.
    return (!sr || sr->enabled()) && std::fabs(Trans()->localPosition().y - startPos.y) < 1e-3f;
}

}  // namespace Game::Scripts::V2
