#pragma once
// The translation pass over a part of a scene: every text at or under an object (inactive ones
// included) whose text is "$token" takes the token's translation and follows later language
// changes; see Localization::Localize. The "Localization" and "ManualLocalization" components
// run it when they are enabled; screens that put new texts up run it themselves.
namespace engine {
class SceneObject;
}

namespace Orv {

class SceneLocalization {
public:
    static void Localize(engine::SceneObject& root);
};

}  // namespace Orv
