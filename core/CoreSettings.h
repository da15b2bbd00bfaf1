#pragma once
// The core settings asset, packaged as "Orv/settings": the game's identity, the log level and the
// service hosts. The running game reads productionSettings, logLevel and services; the
// development members are carried for the authoring tools only.
#include <string>

#include "core/AssetInfo.h"
#include "core/GameSettings.h"
#include "core/ServiceHosts.h"
#include "core/WebService.h"
#include "engine/json/EnumNames.h"

namespace Orv::Game {

class CoreSettings : public AssetInfo {
public:
    enum class LogLevel { None = 0, Minimal = 1, Debug = 2, All = 3 };
    ENGINE_ENUM_NAMES_IN_CLASS(LogLevel, {LogLevel::None, "None"}, {LogLevel::Minimal, "Minimal"},
                               {LogLevel::Debug, "Debug"}, {LogLevel::All, "All"})

    GameSettings developmentSettings;
    GameSettings productionSettings;
    WebService::Environment developmentEnvironment = WebService::Environment::Development;
    // Failures stay visible when an asset forgets to say.
    LogLevel logLevel = LogLevel::Minimal;
    ServiceHosts services;

    std::string GetAssetDir() const override;
    std::string GetResourceDir() const override;
    std::string GetResourceLoadErrorMessage() const override;
};

void to_json(nlohmann::json& j, const CoreSettings& settings);
void from_json(const nlohmann::json& j, CoreSettings& settings);

}  // namespace Orv::Game
