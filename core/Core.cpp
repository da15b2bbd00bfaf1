/*
 * Answers static queries about the running game by forwarding to the settings, the service
 * configuration, the engine or the module registry. The identity getters and the log threshold go
 * through settings(), so whichever runs first triggers the load. The URL getters choose an
 * environment and return one field of its ServiceRoots. Platform detection and the module lookup
 * itself read no settings here.
 */
#include "core/Core.h"

#include "core/ModuleRegistry.h"
#include "core/ServiceConfiguration.h"
#include "core/SettingsLoader.h"
#include "engine/platform/Application.h"

namespace Orv {

namespace detail {
bool LogLevelAllows(Game::CoreSettings::LogLevel threshold) {
    // Levels compare by number: with Debug (2) configured, a Minimal (1) message passes and an All
    // (3) message does not. A threshold of None (0) passes at each of the four levels.
    return static_cast<int>(Core::settings().logLevel) >= static_cast<int>(threshold);
}
}  // namespace detail

Game::CoreSettings& Core::settings() {
    return SettingsLoader<Game::CoreSettings>::Get();
}

const std::string& Core::GetGameName() {
    // This is a reference into the shared settings object, not a copy, so it shows later changes
    // to the title.
    return settings().productionSettings.title;
}
const std::string& Core::GetGameVersion() {
    return settings().productionSettings.version;
}
const std::string& Core::GetGameSlug() {
    return settings().productionSettings.slug;
}
int Core::GetGameVersionId() {
    return settings().productionSettings.versionId;
}
int Core::GetGameSeriesId() {
    return settings().productionSettings.gameId;
}
const std::vector<std::string>& Core::GetAuthTypes() {
    return settings().productionSettings.authTypes;
}

std::string Core::GetGameDebugInfo() {
    return "Game: " + GetGameName() + "\n" + "Version: " + GetGameVersion() + "\n";
}

WebService::Environment Core::GetEnvironment() {
    return WebService::Environment::Production;
}

void Core::ForceEnvironmentToProduction(bool force) {
    isForcedProductionEnvironment = force;
}

const std::string& Core::GetGameDataRootApiUrl() {
    // As GetEnvironment returns Production, this gives the same text as
    // GAMEDATA_API_ROOT_URL_PRODUCTION.
    return ServiceConfiguration::RootsFor(GetEnvironment()).gameDataApiRoot;
}
const std::string& Core::GetTrelisRootApiUrl() {
    return ServiceConfiguration::RootsFor(GetEnvironment()).trelisApiRoot;
}
const std::string& Core::GetTrelisRootApiUrl_NEW() {
    return ServiceConfiguration::RootsFor(GetEnvironment()).trelisApiRootNew;
}

namespace {
using Env = WebService::Environment;
// The functions below name their environment themselves, so they reach the staging and development
// roots whatever GetEnvironment returns.
const ServiceRoots& Roots(Env environment) {
    return ServiceConfiguration::RootsFor(environment);
}
}  // namespace

const std::string& Core::GAMEDATA_API_ROOT_URL_PRODUCTION() {
    return Roots(Env::Production).gameDataApiRoot;
}
const std::string& Core::GAMEDATA_API_ROOT_URL_STAGING() {
    return Roots(Env::Staging).gameDataApiRoot;
}
const std::string& Core::GAMEDATA_API_ROOT_URL_DEV() {
    return Roots(Env::Development).gameDataApiRoot;
}
const std::string& Core::TRELIS_API_ROOT_URL_PRODUCTION() {
    return Roots(Env::Production).trelisApiRoot;
}
const std::string& Core::TRELIS_API_ROOT_URL_STAGING() {
    return Roots(Env::Staging).trelisApiRoot;
}
const std::string& Core::TRELIS_API_ROOT_URL_DEV() {
    return Roots(Env::Development).trelisApiRoot;
}
const std::string& Core::TRELIS_API_ROOT_URL_PRODUCTION_NEW() {
    return Roots(Env::Production).trelisApiRootNew;
}
const std::string& Core::TRELIS_API_ROOT_URL_STAGING_NEW() {
    return Roots(Env::Staging).trelisApiRootNew;
}
const std::string& Core::TRELIS_API_ROOT_URL_DEV_NEW() {
    return Roots(Env::Development).trelisApiRootNew;
}

Core::Platform Core::GetPlatform() {
    return PlatformFromEngineNumber(engine::Application::Platform());
}

Core::Platform Core::PlatformFromEngineNumber(int enginePlatform) {
    // The cases are the engine's platform numbers, not the values of Platform: 7 gives win, whose
    // own value is 0. Several numbers can share a result, as 0 and 1 both give mac. No number
    // gives web, and an unlisted one gives other instead of an error.
    switch (enginePlatform) {
        case 0:
        case 1:
            return Platform::mac;
        case 2:
        case 7:
            return Platform::win;
        case 8:
            return Platform::ios;
        case 11:
            return Platform::android;
        case 13:
        case 16:
            return Platform::linux;
        case 17:
            return Platform::webgl;
        default:
            return Platform::other;
    }
}

ModuleType Core::GetModule(std::string_view name, std::string_view assemblyName, bool required) {
    ModuleType type = ModuleRegistry::Find(name, assemblyName);
    if (!type && required)
        Always::LogError("Missing Orv module: " + std::string(name) + " in assembly " +
                         std::string(assemblyName) +
                         ". Please import required module to the project by cloning it as a submodule.");
    // An empty type is still returned after the error is logged, so a caller must test the result
    // even when it passed required.
    return type;
}

}  // namespace Orv
