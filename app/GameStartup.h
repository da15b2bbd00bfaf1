#pragma once
// Start-up of the game, the same on every backend:
//
//   1. Configure            data folder and settings store, service roots, launch parameters and
//                           how the run signs in (ChooseFirstScene), from the start-up
//                           configuration (needs no window: a bad option is reported before one
//                           opens)
//   then, once the backend has its window (or page), its platform services and frame loop:
//   2. RegisterComponents   every module's component names, for the layout documents
//   3. CreatePersistentSingletons   the objects that live for the whole run, in waking order
//   4. LoadFirstScene       FirstScene(): the sign-in scene, or straight into the start menu (or
//                           the scene asked for)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/StartupConfiguration.h"
#include "kitchen/level/ModuleDefinition.h"

namespace velmora {

class GameStartup {
public:
    static constexpr const char* kStartMenuScene = "StartMenuScene";
    static constexpr const char* kKitchenScene = "MainScene 1";
    static constexpr const char* kEndScene = "EndScene";
    // Signs in (SignInSceneController), then loads the start menu.
    static constexpr const char* kSignInScene = "SignInScene";

    // What a run starts with: the first scene and the sign-in types the game then works with
    // (the sign-in service and the research client read them from the game settings).
    struct SignInPlan {
        std::string firstScene;
        std::vector<std::string> authTypes;
    };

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
    // "wp", "anon", "mturk" and "none": the values of --signin and "signin=".
    static bool IsSignInChoice(std::string_view value);
    // `settingsTypes`, the settings' sign-in types, decide unless the configuration does: its
    // `signin`, else a scene asked for (no sign-in). "wp" (the panel) wins over "mturk_token" (the
    // panel opened on its panel-worker screen, chosen as "mturk"), which wins over "anon".
    static SignInPlan PlanSignIn(const std::vector<std::string>& settingsTypes,
                                 const StartupConfiguration& configuration);
    // PlanSignIn on the loaded game settings, whose sign-in types become the plan's for this run;
    // returns the first scene.
    static std::string ChooseFirstScene(const StartupConfiguration& configuration);
    // The first scene the last Configure chose.
    static const std::string& FirstScene() { return firstScene_; }
    // Throws engine::LayoutError when the scene does not load.
    static void LoadFirstScene(const std::string& scene);
    // With `launchParameterLogin` in a panel-worker run, the sign-in scene first tries the
    // launch-parameter login with the "pid" (Configure binds it; an empty or unusable pid leaves
    // the panel-worker screen to the player).
    static void BindLaunchParameterLogin(bool bind);

private:
    static inline std::string firstScene_ = kStartMenuScene;
    // How the last Configure's run signs in, as the StudyContext row names it.
    static inline std::string signInType_ = "none";
    // The digest of the content file the last LoadContentFile read.
    static inline std::string contentFileDigest_;
};

}  // namespace velmora
