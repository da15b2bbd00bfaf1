#include "app/GameStartup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "accounts/AccountsComponents.h"
#include "accounts/SignInSceneController.h"
#include "app/StudyContextSource.h"
#include "audio/SoundComponents.h"
#include "core/Core.h"
#include "core/ServiceConfiguration.h"
#include "core/WorkerIdCheck.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/UIComponents.h"
#include "engine/video/VideoComponents.h"
#include "kitchen/audio/KitchenAudioComponents.h"
#include "kitchen/cat/DistractionComponents.h"
#include "kitchen/hand/InteractionComponents.h"
#include "kitchen/level/ContentError.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/ModuleContent.h"
#include "kitchen/level/PageAddressReader.h"
#include "kitchen/level/PullUrlParameters.h"
#include "kitchen/results/ResultsComponents.h"
#include "kitchen/sink/SinkComponents.h"
#include "kitchen/stations/StationComponents.h"
#include "kitchen/tracker/IFSAManager.h"
#include "kitchen/tracker/TrackerComponents.h"
#include "localization/LocalizationComponents.h"
#include "menus/AccessibilityOptions.h"
#include "menus/MenuComponents.h"
#include "research_client/Global.h"
#include "research_client/User.h"
#include "telemetry_collector/TrelisCollector.h"

namespace velmora {

using Game::Scripts::V2::ContentError;
using Game::Scripts::V2::LevelManager;
using Game::Scripts::V2::ModuleDefinition;

void GameStartup::RegisterComponents() {
    engine::RenderComponents::Register();
    engine::Physics2DComponents::Register();
    engine::AnimationComponents::Register();
    engine::ui::UIComponents::Register();
    engine::VideoComponents::Register();
    Orv::LocalizationComponents::Register();
    Game::Scripts::V2::InteractionComponents::Register();
    Game::Scripts::V2::TrackerComponents::Register();
    Game::Scripts::V2::SinkComponents::Register();
    Game::Scripts::V2::StationComponents::Register();
    Game::Scripts::V2::DistractionComponents::Register();
    Game::Scripts::V2::ResultsComponents::Register();
    Game::Scripts::V2::KitchenAudioComponents::Register();
    SoundComponents::Register();
    MenuComponents::Register();
    Orv::Authentication::AccountsComponents::Register();
    // The sign-in service starts the game data documents by name once a player is in.
    Orv::DataCollection::GameData::Global::RegisterModule();
    Orv::DataCollection::GameData::User::RegisterModule();
    // Scenes by index: the sign-in service returns to its sign-in scene by its index.
    engine::SceneManager::SetBuildList({kSignInScene, kStartMenuScene, kKitchenScene, kEndScene});
    engine::Input::Install();
}

bool GameStartup::IsSignInChoice(std::string_view value) {
    return value == "wp" || value == "anon" || value == "mturk" || value == "none";
}

GameStartup::SignInPlan GameStartup::PlanSignIn(const std::vector<std::string>& settingsTypes,
                                                const StartupConfiguration& configuration) {
    const auto has = [&settingsTypes](const char* type) {
        return std::find(settingsTypes.begin(), settingsTypes.end(), type) != settingsTypes.end();
    };
    std::string choice = "none";
    if (configuration.signin)
        choice = *configuration.signin;
    else if (!configuration.sceneGiven)
        choice = has("wp") ? "wp" : has("mturk_token") ? "mturk" : has("anon") ? "anon" : "none";
    if (choice == "mturk") return {kSignInScene, {"mturk_token"}};
    if (choice != "none") return {kSignInScene, {choice}};
    // No sign-in: the research rows still name the settings' kind of sign-in, as before (a
    // panel-worker type alone stays, so that they name one at all).
    SignInPlan plan{configuration.scene, {}};
    for (const auto& type : settingsTypes)
        if (type != "mturk_token") plan.authTypes.push_back(type);
    if (plan.authTypes.empty()) plan.authTypes = settingsTypes;
    return plan;
}

std::string GameStartup::ChooseFirstScene(const StartupConfiguration& configuration) {
    auto& types = Orv::Core::settings().productionSettings.authTypes;
    SignInPlan plan = PlanSignIn(types, configuration);
    signInType_ = StudyContextSource::SignInTypeOf(plan.firstScene == kSignInScene, plan.authTypes,
                                                   configuration.launchParameterLogin);
    types = std::move(plan.authTypes);
    engine::Log::Info("First scene: \"" + plan.firstScene + "\"");
    return plan.firstScene;
}

void GameStartup::Configure(const StartupConfiguration& configuration) {
    if (configuration.dataDir) {
        std::error_code ec;
        std::filesystem::path folder = *configuration.dataDir;
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder))
            throw std::runtime_error("--data-dir " + *configuration.dataDir + ": cannot use this folder" +
                                     (ec ? " (" + ec.message() + ")" : ""));
        engine::PersistentData::SetDataPath(std::filesystem::absolute(folder));
        // The store was opened at the default folder if anything read it already: reopen it here.
        engine::KeyValueStore::SetDefaultBackend(nullptr);
    }
    engine::Log::Info("Data folder: " + engine::PersistentData::DataPath().string());
    // The player's text size and reduced motion hold from the first frame on.
    AccessibilityOptions::Load(engine::KeyValueStore::Default());
    Orv::ServiceConfiguration::Configure(configuration.platform);
    // Without a query of its own the game takes the environment's, else keeps what it had.
    std::optional<std::string> query = configuration.query;
    if (!query) query = Orv::ServiceConfiguration::ProcessEnvironment("VELMORA_QUERY");
    if (query) Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::move(query));
    // Before the singletons wake: the research client names its per-user folder by the kind of
    // sign-in.
    firstScene_ = ChooseFirstScene(configuration);
    BindLaunchParameterLogin(configuration.launchParameterLogin);
}

void GameStartup::BindLaunchParameterLogin(bool bind) {
    using Orv::Authentication::SignInSceneController;
    if (!bind) {
        SignInSceneController::launchParameterLogin = nullptr;
        return;
    }
    SignInSceneController::launchParameterLogin = []() -> engine::Task<bool> {
        auto* parameters = Game::Scripts::V2::PullUrlParameters::Instance();
        const std::optional<std::string> pid = parameters ? parameters->Get("pid") : std::nullopt;
        if (!pid || !Orv::WorkerIdCheck::Check(*pid).ok()) co_return false;
        engine::Task<void> login = parameters->Login(*pid);
        co_await login;
        co_return true;
    };
}

std::vector<ModuleDefinition> GameStartup::LoadContentFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw ContentError(file, -1, -1, -1, "", "file not found");
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw ContentError(file, -1, -1, -1, "", "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    auto modules = Game::Scripts::V2::ModuleContent::Parse(text.str(), file);
    contentFileDigest_ = StudyContextSource::ContentDigest(text.str());
    return modules;
}

void GameStartup::CreatePersistentSingletons(std::optional<std::vector<ModuleDefinition>> content) {
    // The launch parameters first: the level manager picks its module by "m" when it wakes.
    Game::Scripts::V2::PullUrlParameters::Instance();
    std::string contentDigest;
    if (content) {
        engine::LifecycleBatch batch;  // the modules are in place before the manager wakes
        auto* manager = engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
        manager->allModules = std::move(*content);
        contentDigest = contentFileDigest_;
    } else {
        const auto text = engine::Resources::ReadText(LevelManager::Instance()->contentPath);
        if (text) contentDigest = StudyContextSource::ContentDigest(*text);
    }
    Game::Scripts::V2::TrelisCollector::completeStudyContext =
        [signInType = signInType_,
         contentDigest](Orv::Trelis::Tov::VelmoraGameDatabase_tov::StudyContext& row) {
            StudyContextSource::Complete(row, signInType, contentDigest);
        };
    // Then the food-safety tracker and the telemetry collector, in that order: the tracker's bus
    // subscriptions must precede the collector's (its important-action rows point at the user
    // action that follows), and the collector reads the module from the level manager and must be
    // awake before the menu applies the stored settings.
    Game::Scripts::V2::IFSAManager::EnsureListening();
    Game::Scripts::V2::TrelisCollector::Instance();
}

void GameStartup::LoadFirstScene(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
}

}  // namespace velmora
