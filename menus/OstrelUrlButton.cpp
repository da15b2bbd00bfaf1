/*
 * Works out the survey link once, when the button starts, from the launch parameters and the study
 * settings, then shows or hides the button's own object.
 */
#include "menus/OstrelUrlButton.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PullUrlParameters.h"
#include "menus/QuerritUrlButton.h"
#include "menus/StudyLinkSettings.h"

void OstrelUrlButton::Fields(engine::FieldVisitor& v) {
    UrlButton::Fields(v);
    v.Field("projectNameUK", projectNameUK);
    v.Field("projectNameNO", projectNameNO);
}

std::string OstrelUrlButton::SurveyUrl(const std::optional<std::string>& pid,
                                       const std::optional<std::string>& b3) const {
    const StudyLinkSettings& settings = StudyLinkSettings::Get();
    if (!b3) return settings.generalSurveyAddress;
    // The pid goes in before the project, so a "{PID}" within a project name would stay as
    // written.
    std::string link = QuerritUrlButton::SubstitutePid(settings.PanelSurveyTemplate(), pid ? &*pid : nullptr);
    // The project names are authored and carry the panel's own parameters: they go in as written.
    const std::string& project = *b3 == "1" ? projectNameUK : *b3 == "2" ? projectNameNO : std::string();
    // Replaces the first placeholder only. With `b3` "3" the project is empty and the placeholder
    // simply disappears.
    if (auto at = link.find(kProjectPlaceholder); at != std::string::npos)
        link.replace(at, kProjectPlaceholder.size(), project);
    return link;
}

void OstrelUrlButton::Start() {
    using Game::Scripts::V2::PullUrlParameters;
    const auto* parameters = PullUrlParameters::Instance();
    url = SurveyUrl(parameters->Get("pid"), parameters->Get("b3"));
    // Decided at start; this component does not check the levels again later.
    gameObject()->SetActive(Game::Scripts::V2::LevelManager::Instance()->AllLevelsCompleted());
}
