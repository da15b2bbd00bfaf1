#pragma once
// The localization settings asset (packaged as "Orv/Localization/settings"): the sheets that make
// the translation document, and the language used until the player chooses one.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/AssetInfo.h"
#include "localization/LocalizationLanguage.h"
#include "localization/SettingsWithDocumentCollection.h"

namespace Orv {

class LocalizationSettings : public GoogleSheet::SettingsWithDocumentCollection, public AssetInfo {
public:
    std::string GetDocumentAssetPathInResources() const override { return "Orv/localization"; }

    std::string GetAssetDir() const override { return "resources/Orv/Localization/settings.json"; }
    std::string GetResourceDir() const override { return "Orv/Localization/settings"; }
    std::string GetResourceLoadErrorMessage() const override;

    // Reads the JSON form of the asset. `defaultLanguage` is required (by name, or by number from
    // 0 to 9); errors throw std::runtime_error naming `resourceName`.
    static LocalizationSettings FromJson(std::string_view text, std::string_view resourceName);
    std::string ToJson() const;

    LocalizationLanguage defaultLanguage = LocalizationLanguage::English;
};

// The JSON form, for FromJson and for the core module's settings loader; errors throw
// std::runtime_error.
void from_json(const nlohmann::json& json, LocalizationSettings& settings);
void to_json(nlohmann::json& json, const LocalizationSettings& settings);

}  // namespace Orv
