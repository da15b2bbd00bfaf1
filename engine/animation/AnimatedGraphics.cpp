/*
 * Keeps a list of drawable component types, each with a type test and the functions that read and
 * write its colour and picture. Find pairs a scene object's component with the matching entry, so
 * animation code needs no knowledge of concrete types.
 */
#include "engine/animation/AnimatedGraphics.h"

#include <memory>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

struct Known {
    bool (*matches)(Component&);
    std::unique_ptr<AnimatedGraphics::Access> access;  // stable address for Found
};

// Built on first use, so a registration made during static initialisation finds it ready.
std::vector<Known>& Registry() {
    static std::vector<Known> known = [] {
        std::vector<Known> k;
        // The static_casts are valid only because matches has confirmed the type first.
        k.push_back(
            {[](Component& c) { return dynamic_cast<SpriteRenderer*>(&c) != nullptr; },
             std::make_unique<AnimatedGraphics::Access>(AnimatedGraphics::Access{
                 [](Component& c) { return static_cast<SpriteRenderer&>(c).color; },
                 [](Component& c, Color v) { static_cast<SpriteRenderer&>(c).color = v; },
                 [](Component& c, std::string_view p) { static_cast<SpriteRenderer&>(c).SetSprite(p); }})});
        return k;
    }();
    return known;
}

}  // namespace

void AnimatedGraphics::Add(bool (*matches)(Component&), Access access) {
    Registry().push_back({matches, std::make_unique<Access>(std::move(access))});
}

AnimatedGraphics::Found AnimatedGraphics::Find(SceneObject& object) {
    const auto& known = Registry();
    for (const auto& c : object.components()) {
        // A component awaiting destruction is passed over, so a live one behind it can be found.
        if (c->IsMarkedForDestroy()) continue;
        for (const auto& k : known)
            if (k.matches(*c)) return {c.get(), k.access.get()};
    }
    return {};
}

}  // namespace engine
