/*
 * Supplies the asset paths and JSON conversion that the settings class needs, and hands the
 * loading itself to SettingsLoader, so Get and a direct loader call go through the same path.
 */
#include "research_client/TrelisSettings.h"

#include "core/JsonMember.h"
#include "core/SettingsLoader.h"

namespace Orv::Trelis {

std::string TrelisSettings::GetAssetDir() const {
    return "Assets/Resources/Orv/TrelisSettings.asset";
}

std::string TrelisSettings::GetResourceDir() const {
    return "Orv/TrelisSettings";
}

std::string TrelisSettings::GetResourceLoadErrorMessage() const {
    return "could not the resource";
}

TrelisSettings& TrelisSettings::Get() {
    return SettingsLoader<TrelisSettings>::Get();
}

void to_json(nlohmann::json& j, const TrelisSettings& s) {
    j = nlohmann::json{{"trelisVersion", s.trelisVersion}, {"trelisDisabled", s.trelisDisabled}};
}

// The member names must match those in to_json, or a written value would not be read back.
void from_json(const nlohmann::json& j, TrelisSettings& s) {
    ReadJsonMember(j, "trelisVersion", s.trelisVersion);
    ReadJsonMember(j, "trelisDisabled", s.trelisDisabled);
}

}  // namespace Orv::Trelis
