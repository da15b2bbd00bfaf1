/*
 * Converts the settings asset between JSON text and LocalizationSettings. FromJson parses the text
 * and lets json.get call from_json, which checks the fields; ToJson goes through to_json. The
 * library finds both functions by argument-dependent lookup, so they must stay in the namespace of
 * LocalizationSettings.
 */
#include "localization/LocalizationSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Orv {

std::string LocalizationSettings::GetResourceLoadErrorMessage() const {
    return "Failed to load localization settings asset file. Open the localization settings editor once and "
           "select the sheets to download, so that the settings are packaged as " +
           GetAssetDir() + ".";
}

void from_json(const nlohmann::json& json, LocalizationSettings& settings) {
    if (!json.is_object()) throw std::runtime_error("expected a JSON object");
    // Starts from the defaults, so that nothing from an earlier load survives when a key is
    // absent.
    settings = LocalizationSettings{};
    try {
        // The sheet list is optional; without the key it keeps its default value.
        if (json.contains("documentCollectionInfos"))
            json.at("documentCollectionInfos").get_to(settings.documentCollectionInfos);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("documentCollectionInfos: ") + e.what());
    }

    if (!json.contains("defaultLanguage")) throw std::runtime_error("defaultLanguage is missing");
    const auto& value = json.at("defaultLanguage");
    std::optional<LocalizationLanguage> language;
    if (value.is_string()) {
        language = LocalizationLanguageFromString(value.get<std::string>());
    } else if (value.is_number_integer()) {
        // Read as long long so that a large number fails the range check instead of wrapping into
        // it: 4294967297 cut to 32 bits would be 1, English.
        const auto number = value.get<long long>();
        if (number >= 0 && number < static_cast<long long>(kLocalizationLanguageNames.size()))
            language = static_cast<LocalizationLanguage>(number);
    }
    // Unknown names, numbers out of range and other JSON types, such as null or 1.0, all leave
    // `language` empty and end here.
    if (!language) throw std::runtime_error("defaultLanguage " + value.dump() + " is not a language");
    settings.defaultLanguage = *language;
}

void to_json(nlohmann::json& json, const LocalizationSettings& settings) {
    json = nlohmann::json{{"documentCollectionInfos", settings.documentCollectionInfos},
                          {"defaultLanguage", std::string(ToString(settings.defaultLanguage))}};
}

LocalizationSettings LocalizationSettings::FromJson(std::string_view text, std::string_view resourceName) {
    const std::string where(resourceName);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(where + ": not valid JSON: " + e.what());
    }
    // A separate try, so that a wrong field is not reported as invalid JSON.
    try {
        return json.get<LocalizationSettings>();
    } catch (const std::exception& e) {
        throw std::runtime_error(where + ": " + e.what());
    }
}

std::string LocalizationSettings::ToJson() const {
    return nlohmann::json(*this).dump(2);
}

}  // namespace Orv
