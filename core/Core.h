#pragma once
// The core module's static face: the game's identity from the core settings, the environment
// and its service roots, the platform, the module check and the levelled logging every module
// uses (Core::Minimal, Core::Debug, Core::Advanced; Core::Always for the few messages written
// whatever the level).
//
// The settings load at first use; a missing "Orv/settings" asset raises its error from every
// operation that reads them, the levelled logging included: the asset is required.
#include <string>
#include <string_view>
#include <vector>

#include "core/CoreSettings.h"
#include "core/LevelledLog.h"
#include "core/ModuleType.h"
#include "core/ModuleUserSettings.h"
#include "core/WebService.h"

namespace Orv {

class Core {
public:
    // `linux` is a predefined macro in GNU language modes: the project builds strict C++20.
    enum class Platform { win = 0, mac = 1, webgl = 2, web = 3, android = 4, ios = 5, linux = 6, other = 7 };

    using Minimal = LevelledLog<Game::CoreSettings::LogLevel::Minimal>;
    using Debug = LevelledLog<Game::CoreSettings::LogLevel::Debug>;
    using Advanced = LevelledLog<Game::CoreSettings::LogLevel::All>;
    using Always = LevelledLog<Game::CoreSettings::LogLevel::None>;

    // The process's copy of the core settings asset.
    static Game::CoreSettings& settings();

    static const std::string& GetGameName();
    static const std::string& GetGameVersion();
    static const std::string& GetGameSlug();
    static int GetGameVersionId();
    static int GetGameSeriesId();
    static const std::vector<std::string>& GetAuthTypes();
    // "Game: <title>\nVersion: <version>\n"
    static std::string GetGameDebugInfo();

    // Always Production: the flag below is only stored.
    static WebService::Environment GetEnvironment();
    static void ForceEnvironmentToProduction(bool force);

    static const std::string& GetGameDataRootApiUrl();
    static const std::string& GetTrelisRootApiUrl();
    static const std::string& GetTrelisRootApiUrl_NEW();

    static const std::string& GAMEDATA_API_ROOT_URL_PRODUCTION();
    static const std::string& GAMEDATA_API_ROOT_URL_STAGING();
    static const std::string& GAMEDATA_API_ROOT_URL_DEV();
    static const std::string& TRELIS_API_ROOT_URL_PRODUCTION();
    static const std::string& TRELIS_API_ROOT_URL_STAGING();
    static const std::string& TRELIS_API_ROOT_URL_DEV();
    static const std::string& TRELIS_API_ROOT_URL_PRODUCTION_NEW();
    static const std::string& TRELIS_API_ROOT_URL_STAGING_NEW();
    static const std::string& TRELIS_API_ROOT_URL_DEV_NEW();

    // The platform of engine::Application::Platform(), through PlatformFromEngineNumber.
    static Platform GetPlatform();
    static Platform PlatformFromEngineNumber(int enginePlatform);

    static bool IsRunningEditorCode() { return false; }

    // The type `name` registered by module `assemblyName`, or an empty ModuleType. Only a missing
    // type asked for with `required` writes an error (whatever the level).
    static ModuleType GetModule(std::string_view name, std::string_view assemblyName, bool required);

    static inline bool isForcedProductionEnvironment = false;
    static inline ModuleUserSettings userSettings{"Core"};
    static inline std::vector<std::string> authTypesSave;
};

}  // namespace Orv
