#pragma once
// The research data client's settings asset, packaged as "Orv/TrelisSettings".
//
//     if (SettingsLoader<TrelisSettings>::Get().trelisDisabled) ...
#include <string>

#include "core/AssetInfo.h"
#include "engine/json/Json.h"

namespace Orv::Trelis {

class TrelisSettings : public AssetInfo {
public:
    // The research data protocol's version; sent as "trelis_version" with every save and token request.
    std::string trelisVersion;
    // When set, no research data is sent or stored.
    bool trelisDisabled = false;

    std::string GetAssetDir() const override;
    std::string GetResourceDir() const override;
    std::string GetResourceLoadErrorMessage() const override;

    // The process's copy (loaded at first use).
    static TrelisSettings& Get();
};

void to_json(nlohmann::json& j, const TrelisSettings& settings);
void from_json(const nlohmann::json& j, TrelisSettings& settings);

}  // namespace Orv::Trelis
