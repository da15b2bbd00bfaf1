#pragma once
// Start-up of the game, the same on every backend:
//
//   1. Configure            data folder and settings store, service roots, launch parameters, from
//                           the start-up configuration (needs no window: a bad option is
//                           reported before one opens)
//   then, once the backend has its window (or page), its platform services and frame loop:
//   2. RegisterComponents   every module's component names, for the layout documents
//   3. CreatePersistentSingletons   the objects that live for the whole run, in waking order
//   4. LoadFirstScene       the start menu (or the scene asked for)
#include <optional>
#include <string>
#include <vector>

#include "app/StartupConfiguration.h"
#include "kitchen/level/ModuleDefinition.h"

namespace velmora {

class GameStartup {
public:
    static constexpr const char* kStartMenuScene = "StartMenuScene";
    static constexpr const char* kKitchenScene = "MainScene 1";

    static void RegisterComponents();
    // The data folder first: the settings store it holds is read by what follows; then the service
    // roots and the launch parameters. Throws std::invalid_argument for a bad platform address
    // and std::runtime_error for a data folder that cannot be made.
    static void Configure(const StartupConfiguration& configuration);
    // Reads and checks a study-content document given by path (the --content option). Throws
    // ContentError naming the file as given, like the packaged content's errors.
    static std::vector<Game::Scripts::V2::ModuleDefinition> LoadContentFile(const std::string& file);
    // `content`: the modules to play instead of the packaged ones.
    static void CreatePersistentSingletons(
        std::optional<std::vector<Game::Scripts::V2::ModuleDefinition>> content);
    // Throws engine::LayoutError when the scene does not load.
    static void LoadFirstScene(const std::string& scene);
};

}  // namespace velmora
