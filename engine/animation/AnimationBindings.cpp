/*
 * Connects a clip's tracks to the objects they animate and writes sampled values into them. Bind
 * resolves each path and graphic once; Apply then goes through the resolved targets for a given
 * time. Targets point into the clip's tracks, so the clip must stay alive and unchanged until
 * Clear or the next Bind. Transforms and graphics are fetched again through their handles on every
 * Apply, and a target whose object is gone is skipped.
 */
#include "engine/animation/AnimationBindings.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// A picture key and an event at the same time take effect in the same frame (events allow the
// same slack for frame times that add up to a hair under a key's time).
constexpr float kKeySlack = 1e-5f;

bool NeedsGraphic(AnimatedProperty p) {
    return p == AnimatedProperty::Sprite || p == AnimatedProperty::Alpha || p == AnimatedProperty::Color;
}

}  // namespace

void AnimationBindings::Clear() {
    targets_.clear();
}

// A track that cannot be resolved is reported and left out while the rest still bind, so a
// non-empty result does not mean that nothing plays. A null clip drops the old targets and reports
// no problem.
std::vector<std::string> AnimationBindings::Bind(const AnimationClip* clip, Transform& root) {
    targets_.clear();
    std::vector<std::string> problems;
    if (!clip) return problems;
    for (const auto& track : clip->tracks()) {
        Transform* t = track.path.empty() ? &root : root.Find(track.path);
        if (!t) {
            problems.push_back(std::string("no child \"") + track.path + "\" for its \"" +
                               ToString(track.property) + "\" track");
            continue;
        }
        Target target;
        target.track = &track;
        target.transform = t;
        // The graphic is looked up only here. A component added to the object later is not picked
        // up until the next Bind.
        if (NeedsGraphic(track.property)) {
            auto found = AnimatedGraphics::Find(*t->gameObject());
            if (!found.component) {
                problems.push_back(std::string("no SpriteRenderer or other graphic on \"") + t->name() +
                                   "\" for its \"" + ToString(track.property) + "\" track");
                continue;
            }
            target.graphic = found.component;
            target.access = found.access;
        }
        targets_.push_back(std::move(target));
    }
    return problems;
}

void AnimationBindings::Apply(float time) {
    for (auto& target : targets_) {
        const auto& track = *target.track;
        Transform* t = target.transform.Get();
        if (!t) continue;
        switch (track.property) {
            case AnimatedProperty::LocalPosition: {
                Vector3 v = track.SampleVector(time);
                // The track then drives x and y only: a sample of (1, 2, 0) on an object at z 5
                // gives (1, 2, 5), so its depth is kept.
                if (track.keepZ) v.z = t->localPosition().z;
                t->SetLocalPosition(v);
                break;
            }
            case AnimatedProperty::LocalScale: {
                Vector3 v = track.SampleVector(time);
                if (track.keepZ) v.z = t->localScale().z;
                t->SetLocalScale(v);
                break;
            }
            case AnimatedProperty::Rotation:
                t->SetLocalRotation(track.SampleNumber(time));
                break;
            case AnimatedProperty::Alpha:
            case AnimatedProperty::Color:
            case AnimatedProperty::Sprite: {
                Component* g = target.graphic.Get();
                // Leaves the switch only; the remaining targets are still applied.
                if (!g) break;
                if (track.property == AnimatedProperty::Sprite) {
                    // For a key at 0.5, a time of 0.499995 plus the slack is 0.500005, so the key
                    // already counts. The sprite is set only when the key changes, which avoids
                    // setting the same picture every frame; a sprite set by other code therefore
                    // stays until the next change.
                    std::size_t key = track.KeyAt(time + kKeySlack);
                    if (key != target.lastSpriteKey) {
                        target.lastSpriteKey = key;
                        target.access->setSprite(*g, track.sprites[key]);
                    }
                } else if (track.property == AnimatedProperty::Color) {
                    target.access->setColor(*g, track.SampleColor(time));
                } else {
                    // Reads the current colour first so that only alpha changes. Targets run in
                    // track order, so an Alpha track placed after a Color track on the same
                    // graphic decides the final alpha, while one placed before it is overwritten.
                    Color c = target.access->getColor(*g);
                    c.a = track.SampleNumber(time);
                    target.access->setColor(*g, c);
                }
                break;
            }
        }
    }
}

}  // namespace engine
