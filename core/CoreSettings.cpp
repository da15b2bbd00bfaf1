/*
 * Supplies the paths and load error text of the core settings asset, and converts the settings to
 * and from JSON.
 */
#include "core/CoreSettings.h"

#include "core/JsonMember.h"

namespace Orv::Game {

std::string CoreSettings::GetAssetDir() const {
    return "resources/Orv";
}

std::string CoreSettings::GetResourceDir() const {
    // This name leaves out the leading resources/ and the .json ending of the file
    // resources/Orv/settings.json.
    return "Orv/settings";
}

std::string CoreSettings::GetResourceLoadErrorMessage() const {
    return "Failed to load Core settings asset file. Please open the Orv module settings editor once "
           "before starting the game, so that it creates the asset under resources/Orv/settings.json.";
}

// The member names must match those in from_json, or a written value would be ignored on reading.
void to_json(nlohmann::json& j, const CoreSettings& s) {
    j = nlohmann::json{{"developmentSettings", s.developmentSettings},
                       {"productionSettings", s.productionSettings},
                       {"developmentEnvironment", s.developmentEnvironment},
                       {"logLevel", s.logLevel},
                       {"services", s.services}};
}

// Reads into s in place: without a logLevel member, a fresh object stays at Minimal.
void from_json(const nlohmann::json& j, CoreSettings& s) {
    ReadJsonMember(j, "developmentSettings", s.developmentSettings);
    ReadJsonMember(j, "productionSettings", s.productionSettings);
    ReadJsonMember(j, "developmentEnvironment", s.developmentEnvironment);
    ReadJsonMember(j, "logLevel", s.logLevel);
    ReadJsonMember(j, "services", s.services);
}

}  // namespace Orv::Game
