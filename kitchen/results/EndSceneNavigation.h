#pragma once
// The scene changes of the results screen's buttons: the results scene goes, and the kitchen or
// the menu is loaded as the only scene.
namespace Game::Scripts::V2 {

class EndSceneNavigation {
public:
    static constexpr const char* kKitchenScene = "MainScene 1";
    static constexpr const char* kMenuScene = "StartMenuScene";
    static constexpr const char* kEndScene = "EndScene";

    // Unloads the results scene (if loaded) and starts loading `scene` as the only scene. The
    // unload is asked for first: once the single load has replaced every scene there would be
    // nothing left to unload.
    static void LoadOnly(const char* scene);
};

}  // namespace Game::Scripts::V2
