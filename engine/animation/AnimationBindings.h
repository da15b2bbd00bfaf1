#pragma once
// The tracks of one clip tied to the transforms and graphics of one animated object, and the
// writing of the clip's pose at a time. Targets are found when the clip is bound (the animator
// binds when it enters a state); targets destroyed later are skipped.
//
// Pictures are set only when a sprite track reaches another key (or the state starts), so a
// picture the game sets between two keys stays until the next key.
#include <string>
#include <vector>

#include "engine/animation/AnimatedGraphics.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Ref.h"

namespace engine {

class Component;
class Transform;

class AnimationBindings {
public:
    // Binds `clip` (may be null: nothing) to `root` and its children. Answers what could not be
    // found ("no child \"Arm/Cuff\"", ...), one text per track left unbound.
    std::vector<std::string> Bind(const AnimationClip* clip, Transform& root);
    void Clear();

    // Writes every bound track's value at `localTime` seconds into the clip.
    void Apply(float localTime);

private:
    struct Target {
        const AnimationClip::Track* track = nullptr;
        Ref<Transform> transform;
        Ref<Component> graphic;
        const AnimatedGraphics::Access* access = nullptr;
        std::size_t lastSpriteKey = static_cast<std::size_t>(-1);
    };
    std::vector<Target> targets_;
};

}  // namespace engine
