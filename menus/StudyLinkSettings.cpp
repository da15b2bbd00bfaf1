/*
 * Keeps one process-wide copy of the settings, filled from a JSON resource the first time Get is
 * called. Load starts from the member defaults and overwrites only the values that are present and
 * well typed, so one bad entry does not discard the others. Set puts a copy in place without
 * reading, and Reload only empties the slot, leaving the reading to the next Get.
 */
#include "menus/StudyLinkSettings.h"

#include <optional>

#include "engine/json/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace {

StudyLinkSettings Load() {
    StudyLinkSettings settings;
    const std::string document = std::string(StudyLinkSettings::kResourcePath) + ".json";
    const std::optional<std::string> text = engine::Resources::ReadText(StudyLinkSettings::kResourcePath);
    if (!text) {
        engine::Log::Warning("StudyLinkSettings: " + document + " is missing; the default addresses apply");
        return settings;
    }
    std::string error;
    const std::optional<engine::json> j = engine::TryParseJson(*text, document, &error);
    if (!j || !j->is_object()) {
        engine::Log::Error("StudyLinkSettings: " + (j ? document + " is not an object" : error) +
                           "; the default addresses apply");
        return settings;
    }
    // Copies one string member if present. An absent name keeps the default silently; a wrong type
    // keeps it and logs an error.
    const auto text_ = [&](const char* name, std::string& into) {
        if (auto it = j->find(name); it != j->end()) {
            if (it->is_string())
                into = it->get<std::string>();
            else
                engine::Log::Error("StudyLinkSettings: " + document + ": \"" + name + "\" is not a text");
        }
    };
    text_("panelSurveyHost", settings.panelSurveyHost);
    text_("panelSurveyParameters", settings.panelSurveyParameters);
    text_("generalSurveyAddress", settings.generalSurveyAddress);
    if (auto it = j->find("surveyWaitSeconds"); it != j->end()) {
        // Zero is accepted and means no wait; a negative number is refused and the default stays.
        if (it->is_number() && it->get<double>() >= 0.0)
            settings.surveyWaitSeconds = it->get<double>();
        else
            engine::Log::Error("StudyLinkSettings: " + document +
                               ": \"surveyWaitSeconds\" is not a number of seconds");
    }
    return settings;
}

std::optional<StudyLinkSettings>& Loaded() {
    static std::optional<StudyLinkSettings> settings;
    return settings;
}

}  // namespace

// Leaves {PROJECTNAME}, and any {PID} in the parameters, unfilled for the caller to replace.
std::string StudyLinkSettings::PanelSurveyTemplate() const {
    return panelSurveyHost + "/surveyz.aspx?i.project={PROJECTNAME}&" + panelSurveyParameters;
}

const StudyLinkSettings& StudyLinkSettings::Get() {
    auto& loaded = Loaded();
    if (!loaded) loaded = Load();
    return *loaded;
}

void StudyLinkSettings::Set(StudyLinkSettings settings) {
    Loaded() = std::move(settings);
}

// Destroys the object that Get returned by reference, so such a reference must not be kept across
// this call.
void StudyLinkSettings::Reload() {
    Loaded().reset();
}
