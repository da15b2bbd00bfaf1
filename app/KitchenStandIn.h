#pragma once
// The kitchen scene ("MainScene 1") until its layout exists: it names the level and recipe chosen
// and shows the recipe's ingredients, with the kitchen's options panel and a button back to the
// start menu, so that the menus can be played through.
namespace engine {
class Scene;
}

namespace velmora {

class KitchenStandIn {
public:
    static constexpr const char* kOptionsPanelPrefab = "menus/OptionsPanel";
    static void Build(engine::Scene& scene);
};

}  // namespace velmora
